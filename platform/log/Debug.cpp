/*
 * Sends each log line to stderr, if echo is on, and then to the attached sinks in the order they
 * were added. The echo switch, the sinks and the id counter live in one shared State. LogCapture
 * is a sink with a lifetime: it attaches on construction, stores lines, and detaches on
 * destruction.
 */
#include "platform/log/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace platform {
namespace {
struct State {
    // Read once, when State is first used; QT_TEST set to anything, even an empty value, starts
    // with echo off.
    bool echo = std::getenv("QT_TEST") == nullptr;
    int nextId = 1;
    std::map<int, Debug::Sink> sinks;
};
// A function-local static exists from its first use, so logging from another file's static
// initializer works.
State& S() {
    static State s;
    return s;
}
void Emit(LogKind kind, std::string_view text) {
    LogLine line{kind, std::string(text)};
    if (S().echo) {
        const char* prefix = kind == LogKind::Error ? "error: " : kind == LogKind::Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%s\n", prefix, line.text.c_str());
    }
    // Copy so a sink may detach itself while being called.
    auto sinks = S().sinks;
    for (auto& [id, sink] : sinks) sink(line);
}
}  // namespace

void Debug::Log(std::string_view text) {
    Emit(LogKind::Log, text);
}
void Debug::LogWarning(std::string_view text) {
    Emit(LogKind::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Emit(LogKind::Error, text);
}
void Debug::SetEchoToStderr(bool on) {
    S().echo = on;
}
int Debug::AddSink(Sink sink) {
    int id = S().nextId++;
    S().sinks.emplace(id, std::move(sink));
    return id;
}
void Debug::RemoveSink(int id) {
    S().sinks.erase(id);
}

// The sink holds `this`, so the object must stay at its address until the destructor removes the
// sink.
LogCapture::LogCapture() : id_(Debug::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() {
    Debug::RemoveSink(id_);
}
int LogCapture::Count(LogKind kind) const {
    int n = 0;
    for (auto& l : lines_) n += l.kind == kind;
    return n;
}
bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
bool LogCapture::ContainsError(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.kind == LogKind::Error && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace platform
