/*
 * Keeps preferences in memory and saves them to one file, with the save before it kept beside it
 * as `.prev`. Opening takes the lock, clears leftovers and loads; a damaged file is set aside and
 * the previous save takes its place. Setters compare through Put and mark a change, Tick saves
 * once a change is old enough, and Save turns the current file into `.prev` before writing the new
 * one. Once opening has set openError_, saving a change is refused, so a file that could not be
 * read is not overwritten.
 */
#include "platform/prefs/PrefsStore.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/compat/FileClock.h"
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PrefsFormat.h"

namespace platform {

// With no file name the store lives in memory only: Save just clears the marks.
PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const std::filesystem::path& dir, std::string fileName) : file_(dir / fileName) {
    Open(dir);
    if (!openError_.empty()) Debug::LogError("PlayerPrefs: " + openError_);
    if (!notice_.empty()) Debug::LogError("PlayerPrefs: " + notice_);
}

std::filesystem::path PrefsStore::PreviousPath() const {
    std::filesystem::path p = file_;
    p += ".prev";
    return p;
}

void PrefsStore::Open(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        openError_ = "cannot use data directory " + dir.string() + ": " + ec.message();
        return;
    }
    // A read-only directory (or mount) would only fail at the first flush, after play began.
    if (::access(dir.c_str(), W_OK) != 0) {
        openError_ = "cannot write to data directory " + dir.string() + ": " + std::strerror(errno);
        return;
    }
    // A second program stops at this lock with openError_ set, before it has read or removed any
    // of the files.
    std::filesystem::path lockFile = file_;
    lockFile += ".lock";
    std::string error;
    if (!lock_.Acquire(lockFile, error)) {
        openError_ = error;
        return;
    }
    // Only now: before the lock these could be another program's flush in progress.
    RemoveStaleTempFiles(file_);
    RemoveStaleTempFiles(PreviousPath());
    Load();
}

// Failed and damaged are kept apart: a file that cannot be read may still be intact, so it stays
// where it is and saving is blocked, while one that is too large or does not decode is moved
// aside.
void PrefsStore::Load() {
    std::string text, error;
    switch (ReadWholeFile(file_, text, error)) {
        case ReadResult::Missing:
            // Only a kill between setting a bad file aside and restoring the previous one leaves
            // the previous generation alone; use it rather than start over.
            if (std::filesystem::exists(PreviousPath()))
                FallBackToPrevious("saved progress " + file_.string() + " is missing");
            return;
        case ReadResult::Failed:
            openError_ = "cannot read saved progress: " + error;
            return;
        case ReadResult::TooLarge:
            break;
        case ReadResult::Ok:
            if (DecodePrefs(text, values_, error)) {
                // Keeps the exact text, so Save can write it as the previous generation where hard
                // links do not work.
                onDisk_ = std::move(text);
                return;
            }
            break;
    }
    std::filesystem::path aside;
    if (!SetAside(error, aside)) return;
    FallBackToPrevious("saved progress " + file_.string() + " was damaged (" + error + ") and is kept as " +
                       aside.string());
}

// Renames the bad file to the first free name, `.corrupt-2` if `.corrupt-1` exists. If that fails,
// openError_ is set and later saves are refused, so the damaged file stays in place.
bool PrefsStore::SetAside(const std::string& reason, std::filesystem::path& aside) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(n);
        // exists follows links, so the second test is needed to notice a link whose target is
        // gone.
        if (std::filesystem::exists(aside, ec) || std::filesystem::is_symlink(aside, ec)) continue;
        std::filesystem::rename(file_, aside, ec);
        if (ec) break;
        return true;
    }
    openError_ = "saved progress " + file_.string() + " is damaged (" + reason +
                 ") and could not be moved aside" + (ec ? ": " + ec.message() : std::string());
    return false;
}

// Leaves values_ untouched when no earlier save can be used. Only an unreadable one sets
// openError_; a damaged or missing one sets notice_, and saving stays possible.
void PrefsStore::FallBackToPrevious(const std::string& damaged) {
    const std::filesystem::path prev = PreviousPath();
    std::string text, error;
    PrefsMap previous;
    switch (ReadWholeFile(prev, text, error)) {
        case ReadResult::Failed:
            openError_ = damaged + ", and the save before it cannot be read: " + error;
            return;
        case ReadResult::Ok:
            if (DecodePrefs(text, previous, error)) break;
            [[fallthrough]];
        case ReadResult::TooLarge:
            notice_ = damaged + "; the save before it is damaged too (" + error +
                      "), so all progress is lost and play starts from the beginning";
            return;
        case ReadResult::Missing:
            notice_ =
                damaged +
                "; there is no earlier save, so all progress is lost and play starts from the beginning";
            return;
    }
    values_ = std::move(previous);
    std::string when;
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(prev, ec);
    if (!ec) {
        const auto sys = compat::FileTimeToSys(stamp);
        const std::time_t t = std::chrono::system_clock::to_time_t(
            std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys));
        std::tm tm{};
        char buf[32];
        if (::localtime_r(&t, &tm) && std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm))
            when = std::string(" (saved ") + buf + ")";
    }
    notice_ =
        damaged + "; play goes on from the save before it" + when + ": what was played after that is lost";
    // Put it back as the current file at once, so a kill right now loses nothing more.
    onDisk_ = text;
    // If this write fails the store counts as changed, so Tick tries again later; onDisk_ then
    // supplies the previous generation if file_ is not there to be linked.
    if (!WriteFileAtomically(file_, text, error)) MarkDirty();
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // A key stored with another type counts as absent; nothing is converted.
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
    if (Put(key, value)) MarkDirty();
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    if (Put(key, value)) MarkDirty();
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (Put(key, std::string(value))) MarkDirty();
}
// Sets waiting_ but not dirty_, so Tick does not save for this alone; the value goes out with the
// next save, whatever causes it.
void PrefsStore::SetFloatUntilNextSave(std::string_view key, float value) {
    if (Put(key, value)) waiting_ = true;
}

// Returns whether anything changed, so setting an equal value causes no disk write. A new type
// counts as a change: int 1 replaces float 1.0.
bool PrefsStore::Put(std::string_view key, PrefsValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Floats compare by bit pattern so NaN and -0 count as the values they are.
        const auto* a = std::get_if<float>(&it->second);
        const auto* b = std::get_if<float>(&value);
        const bool same = a && b ? std::bit_cast<uint32_t>(*a) == std::bit_cast<uint32_t>(*b)
                                 : !a && !b && it->second == value;
        if (same) return false;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    return true;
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

// Only the first change sets the time; later ones do not push the save back, so steady changes
// cannot put it off for ever.
void PrefsStore::MarkDirty() {
    if (dirty_) return;
    dirty_ = true;
    dirtySince_ = lastTick_;
}

bool PrefsStore::FailSave(const std::string& error) {
    lastSaveError_ = error;
    ++failedSaves_;
    Debug::LogError("PlayerPrefs: cannot save progress: " + error);
    return false;
}

// The marks are cleared only after the new file is written, so a failed save leaves the changes
// pending. A call with no changes touches no file.
bool PrefsStore::Save() {
    if (!dirty_ && !waiting_) return true;
    if (file_.empty()) {
        dirty_ = waiting_ = false;
        return true;
    }
    if (!openError_.empty()) return FailSave(openError_);
    std::string error;
    // The file about to be replaced becomes the previous generation first: by a second name where
    // the file system allows (its content is already durable; the write below syncs the
    // directory), else by writing it again.
    std::string linkError;
    // An empty onDisk_ means no current text was loaded or saved, so there is nothing to keep.
    if (!onDisk_.empty() && !LinkAtomically(file_, PreviousPath(), linkError) &&
        !WriteFileAtomically(PreviousPath(), onDisk_, error))
        return FailSave(error);
    std::string text = EncodePrefs(values_);
    if (!WriteFileAtomically(file_, text, error)) return FailSave(error);
    onDisk_ = std::move(text);
    dirty_ = waiting_ = false;
    dirtySince_.reset();
    retryDelay_ = 0.0;
    lastSaveError_.clear();
    ++saveCount_;
    return true;
}

void PrefsStore::Tick(double unscaledNow) {
    // Recorded even when nothing is pending, since MarkDirty takes its starting time from here.
    lastTick_ = unscaledNow;
    if (!dirty_) return;
    // A stamp from a clock that went backwards (a new session's clock) restarts the wait.
    if (!dirtySince_ || *dirtySince_ > unscaledNow) dirtySince_ = unscaledNow;
    if (unscaledNow - *dirtySince_ < interval_ + retryDelay_) return;
    if (!Save()) {
        dirtySince_ = unscaledNow;
        // With an interval of 1 s, repeated failures after a good save give delays of 1, 2, 4, 8
        // and so on up to 60. The delay is added to the interval, so the next tries come about 2,
        // 3, 5 and 9 s after each failure.
        retryDelay_ = std::min(60.0, std::max(interval_, retryDelay_ * 2.0));
    }
}

}  // namespace platform
