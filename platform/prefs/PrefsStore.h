#pragma once
// The preference store: 32-bit ints, 32-bit floats and strings by key, kept in one file.
//
// - A key holds one kind at a time; writing another kind replaces it. Reading a key as a kind it
//   does not hold returns the caller's default (as reading an absent key does).
// - Keys and strings are arbitrary byte strings (normally UTF-8); see PrefsFormat.h for the file.
// - Save() flushes atomically (AtomicFile.h): a crash or kill leaves the old or the new file, never
//   a half-written one. Writes become durable on Save(), OnPause(), OnQuit(), or by themselves
//   through Tick(): once the store has unsaved changes for AutoFlushInterval() seconds (default 1).
//   Each flush first keeps the file it replaces as `<name>.prev`, the previous generation.
// - Destroying a store does NOT flush (that is what a killed process does); call OnQuit() first.
// - Opening creates the directory if needed and locks it (`<name>.lock`, see DirLock.h) for as
//   long as the store lives. A directory that cannot be made, written or locked, or a file that exists but
//   cannot be read (no permission, not a regular file, an I/O error): OpenError() says why, nothing
//   on disk is touched, and the store refuses to flush, so it can never overwrite that progress.
// - A file that reads but does not decode (or is beyond the size cap) is moved aside to
//   `<name>.corrupt-<n>`. The previous generation takes its place when it decodes, else the store
//   starts empty; either way Notice() holds one line for the player saying what was lost.
// - A store made without a directory lives in memory only: Save() succeeds and writes nothing.
// Main thread only; no locking.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/DirLock.h"
#include "platform/prefs/PrefsValue.h"

namespace platform {

class PrefsStore {
  public:
    static constexpr const char* kDefaultFileName = "prefs.json";

    // In-memory store, no file.
    PrefsStore();
    // Opens (creating `dir` if needed) and loads `dir`/`fileName`.
    explicit PrefsStore(const std::filesystem::path& dir, std::string fileName = kDefaultFileName);
    ~PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // For a value that changes every frame (a running countdown): readers see it at once, but it
    // does not start the auto-flush. It goes to the file with the next flush (Save(), OnPause(),
    // OnQuit(), or a Tick flushing other changes).
    void SetFloatUntilNextSave(std::string_view key, float value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;  // sorted

    // Flushes unsaved changes now. Returns true when everything written so far is durable (always
    // for an in-memory store); on failure logs an error, keeps the changes, remembers the reason in
    // LastSaveError() and returns false.
    bool Save();
    // Call every frame with a clock of real time in seconds (PlayerPrefs::Now). A change is stamped
    // with the time of the latest Tick (or of the next one when none ran yet); the store flushes on
    // the first Tick at least AutoFlushInterval() after that stamp. After a failed flush it retries
    // later (backing off up to 60 s), so a broken disk logs about once per interval, not every frame.
    void Tick(double unscaledNow);
    void OnPause() { Save(); }
    void OnQuit() { Save(); }

    void SetAutoFlushInterval(double seconds) { interval_ = seconds; }
    double AutoFlushInterval() const { return interval_; }

    // Unsaved changes, those waiting for the next save included.
    bool IsDirty() const { return dirty_ || waiting_; }
    bool IsPersistent() const { return !file_.empty(); }
    const std::filesystem::path& FilePath() const { return file_; }  // empty when in memory
    int SaveCount() const { return saveCount_; }                     // successful file writes
    int FailedSaveCount() const { return failedSaves_; }
    // Why the latest flush failed ("" once one succeeds).
    const std::string& LastSaveError() const { return lastSaveError_; }

    // Why the store could not be opened ("" when it was); such a store never writes.
    const std::string& OpenError() const { return openError_; }
    // What the player should be told about the progress found on opening ("" when all was well).
    const std::string& Notice() const { return notice_; }
    std::filesystem::path PreviousPath() const;

  private:
    void Open(const std::filesystem::path& dir);
    void Load();
    bool SetAside(const std::string& reason, std::filesystem::path& aside);
    void FallBackToPrevious(const std::string& damaged);
    bool FailSave(const std::string& error);
    void MarkDirty();
    // False when the key already held the value.
    bool Put(std::string_view key, PrefsValue value);

    PrefsMap values_;
    std::filesystem::path file_;
    bool dirty_ = false;    // unsaved changes the auto-flush counts
    bool waiting_ = false;  // unsaved changes that wait for the next save
    std::optional<double> dirtySince_;
    std::optional<double> lastTick_;
    double interval_ = 1.0;
    double retryDelay_ = 0.0;  // extra wait after failed flushes
    int saveCount_ = 0;
    int failedSaves_ = 0;
    std::string lastSaveError_;
    std::string openError_;
    std::string notice_;
    std::string onDisk_;  // the text of the file as it is now, kept as `.prev` by the next flush
    DirLock lock_;
};

}  // namespace platform
