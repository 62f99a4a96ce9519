#pragma once
// The debug log: plain, warning and error lines. Lines go to stderr (unless muted) and to every
// attached sink, so tests can read what the game reported.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogKind { Log, Warning, Error };

struct LogLine {
    LogKind kind;
    std::string text;
};

class Debug {
  public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);

    // Lines are echoed to stderr unless muted (the headless runner mutes them behind its progress bar).
    static void SetEchoToStderr(bool on);
    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line while alive; tests use it to check what was logged.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    int Count(LogKind kind) const;
    bool Contains(std::string_view fragment) const;
    bool ContainsError(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace platform
