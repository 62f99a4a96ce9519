#pragma once
// Small helpers shared by the platform tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace platform_test {

// Test names from the cases' descriptions.
template <class P>
std::string CaseName(const ::testing::TestParamInfo<P>& p) {
    std::string n = p.param.what;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
}

// One environment variable, put back as it was when the test ends. The time zone is re-read
// after each change so a changed TZ takes effect; for any other name that does nothing.
class ScopedEnv {
  public:
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ScopedEnv(const char* name, const char* value) : ScopedEnv(name) { Set(value); }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
        ::tzset();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void Set(const char* value) {
        ::setenv(name_, value, 1);
        ::tzset();
    }
    void Unset() { ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace platform_test
