/*
 * Makes the break prompt's pause by sleeping the calling thread for 500 ms.
 */
#include "web/web_display.h"

#include <chrono>
#include <thread>

namespace ruitvlk {

void WebDisplay::pauseMoment() {
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

}  // namespace ruitvlk
