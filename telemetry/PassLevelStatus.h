#pragma once
// Sent as the name in lower case ("fail", "pass", "failafterpassed", "repass").
enum class PassLevelStatus : int { Fail = 0, Pass = 1, FailAfterPassed = 2, Repass = 3 };
