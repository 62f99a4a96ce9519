#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <bit>
#include <system_error>

#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PrefsFormat.h"

namespace platform {

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const std::filesystem::path& dir, std::string fileName) : file_(dir / fileName) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        Debug::LogError("PlayerPrefs: cannot create data directory " + dir.string() + ": " + ec.message());
    RemoveStaleTempFiles(file_);
    Load();
}

void PrefsStore::Load() {
    std::string text, error;
    switch (ReadWholeFile(file_, text, error)) {
        case ReadResult::Missing:
            return;
        case ReadResult::Failed:
            SetAside(error);
            return;
        case ReadResult::Ok:
            break;
    }
    if (!DecodePrefs(text, values_, error)) SetAside(error);
}

void PrefsStore::SetAside(const std::string& reason) {
    values_.clear();
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec) || std::filesystem::is_symlink(aside, ec)) continue;
        std::filesystem::rename(file_, aside, ec);
        if (ec) break;
        Debug::LogError("PlayerPrefs: preference file " + file_.string() + " is unreadable (" + reason +
                        "); moved it to " + aside.string() + " and started with empty preferences");
        return;
    }
    Debug::LogError("PlayerPrefs: preference file " + file_.string() + " is unreadable (" + reason +
                    ") and could not be moved aside" + (ec ? ": " + ec.message() : std::string()) +
                    "; started with empty preferences");
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void PrefsStore::Put(std::string_view key, PrefsValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Floats compare by bit pattern so NaN and -0 count as the values they are.
        const auto* a = std::get_if<float>(&it->second);
        const auto* b = std::get_if<float>(&value);
        const bool same = a && b ? std::bit_cast<uint32_t>(*a) == std::bit_cast<uint32_t>(*b)
                                 : !a && !b && it->second == value;
        if (same) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    MarkDirty();
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    MarkDirty();
}

void PrefsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    MarkDirty();
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_) keys.push_back(k);
    return keys;
}

void PrefsStore::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    dirtySince_ = lastTick_;
}

bool PrefsStore::Save() {
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    std::string error;
    if (!WriteFileAtomically(file_, EncodePrefs(values_), error)) {
        Debug::LogError("PlayerPrefs: cannot save preference file " + file_.string() + ": " + error);
        return false;
    }
    dirty_ = false;
    dirtySince_.reset();
    retryDelay_ = 0.0;
    ++saveCount_;
    return true;
}

void PrefsStore::Tick(double unscaledNow) {
    lastTick_ = unscaledNow;
    if (!dirty_) return;
    // A stamp from a clock that went backwards (a new session's clock) restarts the wait.
    if (!dirtySince_ || *dirtySince_ > unscaledNow) dirtySince_ = unscaledNow;
    if (unscaledNow - *dirtySince_ < interval_ + retryDelay_) return;
    if (!Save()) {
        dirtySince_ = unscaledNow;
        retryDelay_ = std::min(60.0, std::max(interval_, retryDelay_ * 2.0));
    }
}

}  // namespace platform
