// Minimal: the owning area completes this.
#pragma once
enum class PassLevelStatus : int { Fail = 0, Pass = 1, FailAfterPassed = 2, Repass = 3 };
