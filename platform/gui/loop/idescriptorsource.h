#pragma once
// Something whose descriptors change from pass to pass (a network library's
// sockets, with the events it waits for on each) and that wakes the run
// loop when one of them is ready.

#include <poll.h>

#include <vector>

class IDescriptorSource {
 public:
  /// Appends the descriptors, each with the poll events waited for, that
  /// the source waits on now. Asked right before every sleep of the loop.
  virtual void collectDescriptors(std::vector<pollfd>& fds) = 0;

 protected:
  ~IDescriptorSource() = default;
};
