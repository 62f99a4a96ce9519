#pragma once
// Counts what the ad networks did over a stretch of play (one level), from the record of SDK
// calls and the facade's requests.
#include <cstddef>

#include "app/LevelReport.h"

namespace app {

class AdTally {
  public:
    // Starts counting from now.
    AdTally();
    // What happened since.
    AdCounts Count() const;

  private:
    size_t sdkStart_ = 0;
    size_t requestStart_ = 0;
};

// Full-screen ad requests the game made through the facade so far.
size_t FacadeRequests();

}  // namespace app
