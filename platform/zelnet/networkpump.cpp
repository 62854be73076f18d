// NetworkManager: the pump. One pass reads the sockets an epoll set found
// ready, runs the timed work and delivers what is due, all on the caller's
// thread; the set's descriptor and the time of the next timed work let a
// loop wait instead of spinning.
#include <errno.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/zelnet/networkmanagerimpl.h"

namespace Korvalis::ZEL {

using namespace Wire;
using Impl = NetworkManager::Impl;

void Impl::run() {
  ++depth;
  if (depth == 1) resumeHeldInput();
  // Which sockets are ready, in one system call: the events wait() has
  // just noted, else a wait of our own that does not block. A socket that
  // became ready after wait() asked is read by the next pass (wait()
  // answers at once).
  const bool ready = std::exchange(readyFromWait, false) || pollSockets(0) > 0;
  if (ready) {
    for (size_t i = 0; i < servers.size(); ++i) {
      LocalServer& s = *servers[i];
      if (std::exchange(s.udpWatch.ready, 0) && s.udpFd >= 0) readServerSocket(s);
      if (std::exchange(s.listenWatch.ready, 0) && s.listenFd >= 0) acceptConnections(s);
    }
    if (std::exchange(probeWatch.ready, 0) && probeFd >= 0) readProbeSocket();
    // What leaves goes first: a connection that has just opened sends its
    // greeting and subscription before the pass reads, and delivers, what
    // the others brought, which can take long (a burst of whole trees).
    const size_t found = readyConnections.size();
    for (size_t i = 0; i < found; ++i) {
      Connection& c = *readyConnections[i];
      if (c.dead || !(c.watch.ready & (POLLOUT | POLLERR | POLLHUP))) continue;
      if (c.connecting)
        checkConnecting(c, c.watch.ready);
      else
        flush(c);
    }
    // Only the connections found ready; a pump run from a callback may add
    // to the list (each is handled once: its events are taken as it goes).
    for (size_t i = 0; i < readyConnections.size(); ++i) {
      Connection& c = *readyConnections[i];
      const short ev = std::exchange(c.watch.ready, 0);
      if (c.dead || !ev) continue;
      if (c.connecting) checkConnecting(c, ev);
      if (c.dead || c.connecting) continue;
      if (ev & POLLOUT) flush(c);
      if (ev & (POLLIN | POLLHUP | POLLERR)) readConnection(c);
    }
  }
  if (depth == 1) {
    // Events noted but not handled are found again by the next wait.
    for (Connection* c : readyConnections) c->watch.ready = 0;
    readyConnections.clear();
  }
  const int64_t t = self->now();
  timers(t);
  deliverErrors();
  // Transfers under way are driven on every pass; without any, the file
  // transfer manager only ages what it keeps, which needs no more often.
  if (files && (files->hasTimedWork() || t >= nextFilePumpAt)) {
    nextFilePumpAt = t + kIdleFilePumpMs;
    files->onPump();
  }
  // What the pass queued leaves now, in the order it was queued; then
  // what waited for the socket.
  for (size_t i = 0; i < outputOrder.size(); ++i) {
    Connection& c = *outputOrder[i];
    c.inOutputOrder = false;
    if (!c.dead && !c.connecting && c.outOff < c.out.size()) flush(c);
  }
  outputOrder.clear();
  for (size_t i = 0; i < connections.size(); ++i) {
    Connection& c = *connections[i];
    if (!c.dead && !c.connecting && c.outOff < c.out.size()) flush(c);
  }
  --depth;
  if (depth == 0) reap();
}

void Impl::timers(int64_t t) {
  if (evaluateAt && t >= evaluateAt) evaluateRound();
  if (started && !suspended && wantsDiscovery() && t >= nextProbeAt) probeRound();
  for (auto& cp : connections) {
    Connection& c = *cp;
    if (c.dead) continue;
    if (c.serverSide && !c.helloDone && t - c.createdAt > kHelloTimeoutMs) kill(c, "no greeting in time", true);
    if (!c.serverSide && c.graceUntil && t >= c.graceUntil && mayCloseAfterGrace(c)) {
      c.dead = true;
      c.closedByUs = true;
    }
  }
}

void Impl::deliverErrors() {
  while (!pendingErrors.empty()) {
    NetworkErrorInfo info = pendingErrors.front();
    const std::string address = pendingErrorAddresses.front();
    pendingErrors.erase(pendingErrors.begin());
    pendingErrorAddresses.erase(pendingErrorAddresses.begin());
    info.address = address.c_str();
    for (IErrorListener* l : std::vector<IErrorListener*>(errorListeners))
      if (std::find(errorListeners.begin(), errorListeners.end(), l) != errorListeners.end()) l->errorReported(info);
  }
}

void Impl::reap() {
  std::vector<std::unique_ptr<Connection>> dead;
  for (auto it = connections.begin(); it != connections.end();) {
    if ((*it)->dead && (*it)->busy == 0) {
      dead.push_back(std::move(*it));
      it = connections.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& c : dead) {
    unwatch(c->fd, c->watch);
    if (c->fd >= 0) ::close(c->fd);
    c->fd = -1;
    if (c->serverSide) {
      for (auto& [linkId, clientId] : c->linkToClient) {
        clients.erase(clientId);
        if (files) files->clientGone(clientId, 1);
      }
    } else {
      auto it = remotes.find(c->serverId);
      if (!c->closedByUs && it != remotes.end() && it->second.available) {
        queueError(kErrorConnectionDropped, c->address, c->port, 0);
        self->report("connection to server %u (%s:%u) dropped", c->serverId, c->address.c_str(), unsigned(c->port));
      }
      if (files) files->onServerLost(c->serverId);
    }
  }
  if (!dead.empty() && !pendingErrors.empty()) {
    ++depth;
    deliverErrors();
    --depth;
  }
  if (stopPending) {
    stopPending = false;
    teardown();
  }
}

void Impl::collect(std::vector<pollfd>& fds, std::vector<short*>* owners) {
  const size_t most = 2 * servers.size() + 1 + connections.size();
  fds.reserve(most);
  if (owners) owners->reserve(most);
  auto add = [&](int fd, short events, short& ready) {
    fds.push_back({fd, events, 0});
    if (owners) owners->push_back(&ready);
  };
  for (auto& s : servers) {
    if (s->udpFd >= 0) add(s->udpFd, POLLIN, s->udpWatch.ready);
    if (s->listenFd >= 0) add(s->listenFd, POLLIN, s->listenWatch.ready);
  }
  if (probeFd >= 0) add(probeFd, POLLIN, probeWatch.ready);
  for (auto& c : connections) {
    if (c->dead || c->fd < 0) continue;
    short ev = c->connecting ? POLLOUT : POLLIN;
    if (!c->connecting && c->outOff < c->out.size()) ev |= POLLOUT;
    add(c->fd, ev, c->watch.ready);
  }
}

void Impl::watch(int fd, Watch& w, uint32_t events) {
  if (epollFd < 0 || fd < 0 || w.events == events) return;
  epoll_event e{};
  e.events = events;
  e.data.ptr = &w;
  int op = w.events == 0 ? EPOLL_CTL_ADD : events == 0 ? EPOLL_CTL_DEL : EPOLL_CTL_MOD;
  int rc = ::epoll_ctl(epollFd, op, fd, &e);
  // The set may know the descriptor under another registration than we
  // noted (or not at all): say it the other way.
  if (rc != 0 && op == EPOLL_CTL_MOD && errno == ENOENT) rc = ::epoll_ctl(epollFd, op = EPOLL_CTL_ADD, fd, &e);
  if (rc != 0 && op == EPOLL_CTL_ADD && errno == EEXIST) rc = ::epoll_ctl(epollFd, EPOLL_CTL_MOD, fd, &e);
  if (rc == 0) {
    w.events = events;
    return;
  }
  // A socket the set cannot take would never be read: every socket is
  // polled from now on instead.
  self->report("epoll_ctl failed (errno %d): the sockets are polled one by one from now on", errno);
  ::close(epollFd);
  epollFd = -1;
  w.events = 0;
}

void Impl::unwatch(int fd, Watch& w) {
  if (epollFd >= 0 && fd >= 0 && w.events != 0) (void)::epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr);
  w.events = 0;
  w.ready = 0;
}

void Impl::syncWatches() {
  for (auto& s : servers) {
    watch(s->udpFd, s->udpWatch, EPOLLIN);
    watch(s->listenFd, s->listenWatch, EPOLLIN);
  }
  watch(probeFd, probeWatch, EPOLLIN);
  for (auto& c : connections) {
    if (c->dead || c->fd < 0) continue;
    uint32_t ev = c->connecting ? EPOLLOUT : EPOLLIN;
    if (!c->connecting && c->outOff < c->out.size()) ev |= EPOLLOUT;
    watch(c->fd, c->watch, ev);
  }
}

void Impl::noteReady(Watch& w, short events) {
  if (w.connection && w.ready == 0 && events) readyConnections.push_back(w.connection);
  w.ready |= events;
}

int Impl::pollSockets(int32_t milliseconds) {
  if (epollFd >= 0) syncWatches();
  if (epollFd >= 0) {
    if (epollEvents.empty()) epollEvents.resize(256);
    const int n = ::epoll_wait(epollFd, epollEvents.data(), int(epollEvents.size()), milliseconds);
    // No callback ran since syncWatches(): every watch is still there. More
    // ready sockets than the array holds are found by the next wait.
    for (int i = 0; i < n; ++i)
      noteReady(*static_cast<Watch*>(epollEvents[size_t(i)].data.ptr), short(epollEvents[size_t(i)].events));
    return n;
  }
  pollScratch.clear();
  readyScratch.clear();
  collect(pollScratch, &readyScratch);
  if (pollScratch.empty() && milliseconds == 0) return 0;
  const int n = ::poll(pollScratch.data(), nfds_t(pollScratch.size()), milliseconds);
  // No callback ran since collect(): every owner is still there.
  if (n > 0) {
    for (size_t i = 0; i < pollScratch.size(); ++i) *readyScratch[i] = pollScratch[i].revents;
    for (auto& c : connections) {
      const short ev = std::exchange(c->watch.ready, 0);
      noteReady(c->watch, ev);
    }
  }
  return n;
}

int32_t Impl::timeout() {
  const int64_t t = self->now();
  int64_t best = -1;
  auto consider = [&](int64_t at) {
    const int64_t left = std::max<int64_t>(0, at - t);
    if (best < 0 || left < best) best = left;
  };
  if (!pendingErrors.empty()) consider(t);
  for (auto& c : connections)
    if (c->dead || c->held) consider(t);
  if (started && !suspended && wantsDiscovery()) {
    consider(nextProbeAt);
    if (evaluateAt) consider(evaluateAt);
  }
  for (auto& c : connections) {
    if (c->dead) continue;
    // A grace period that is over but cannot end yet is not timed
    // work: output still pending wakes the poll, a transfer has its own
    // rhythm. Counting it would make the caller's loop spin.
    if (c->graceUntil && (c->graceUntil > t || mayCloseAfterGrace(*c))) consider(c->graceUntil);
    if (c->serverSide && !c->helloDone) consider(c->createdAt + kHelloTimeoutMs + 1);
  }
  if (files && files->hasTimedWork()) consider(t + 50);
  return int32_t(std::min<int64_t>(best, 1 << 30));
}

void Impl::flushBeforeStop() {
  const int64_t deadline = self->now() + kStopFlushMs;
  std::vector<pollfd> fds;
  std::vector<Connection*> owners;
  for (;;) {
    fds.clear();
    owners.clear();
    for (auto& c : connections) {
      if (c->dead || c->fd < 0 || c->outOff >= c->out.size()) continue;
      fds.push_back({c->fd, POLLOUT, 0});
      owners.push_back(c.get());
    }
    const int64_t left = deadline - self->now();
    if (fds.empty()) break;
    if (left <= 0) return;
    const int ready = ::poll(fds.data(), nfds_t(fds.size()), int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    for (size_t i = 0; i < fds.size(); ++i) {
      Connection& c = *owners[i];
      if (!fds[i].revents || c.dead) continue;
      if (c.connecting)
        checkConnecting(c, fds[i].revents);  // flushes once connected
      else
        flush(c);
    }
  }
  // A socket closed while records of the server still arrive answers them
  // with a reset, which may throw away what the server had not read yet of
  // ours. So the client side says it has finished and reads (and drops)
  // what still comes until the server has closed too.
  std::vector<int> lingering;
  for (auto& c : connections)
    if (!c->dead && !c->serverSide && !c->connecting && c->fd >= 0 && ::shutdown(c->fd, SHUT_WR) == 0)
      lingering.push_back(c->fd);
  uint8_t sink[kReadChunk];
  while (!lingering.empty()) {
    fds.clear();
    for (int fd : lingering) fds.push_back({fd, POLLIN, 0});
    const int64_t left = deadline - self->now();
    if (left <= 0) return;
    const int ready = ::poll(fds.data(), nfds_t(fds.size()), int(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    for (const pollfd& p : fds) {
      if (!p.revents) continue;
      const ssize_t n = ::recv(p.fd, sink, sizeof sink, MSG_DONTWAIT);
      if (n > 0 || (n < 0 && (errno == EINTR || errno == EAGAIN))) continue;
      std::erase(lingering, p.fd);  // the end of the stream, or an error: done
    }
  }
}

void Impl::teardown() {
  if (files) files->onStop();
  readyConnections.clear();
  outputOrder.clear();  // its connections go below
  for (auto& s : servers) {
    if (files) files->onServerRemoved(s->id);
    unwatch(s->udpFd, s->udpWatch);
    unwatch(s->listenFd, s->listenWatch);
    if (s->udpFd >= 0) ::close(s->udpFd);
    if (s->listenFd >= 0) ::close(s->listenFd);
  }
  servers.clear();
  for (auto& c : connections) {
    unwatch(c->fd, c->watch);
    if (c->fd >= 0) ::close(c->fd);
  }
  connections.clear();
  clients.clear();
  unwatch(probeFd, probeWatch);
  if (probeFd >= 0) ::close(probeFd);
  probeFd = -1;
  remotes.clear();
  for (auto& [id, link] : links) link.openServers.clear();
  ++linksVersion;
  pendingErrors.clear();
  pendingErrorAddresses.clear();
  evaluateAt = 0;
  readyFromWait = false;
  started = false;
}
// ---------------------------------------------------------------------------

void NetworkManager::pump() { d->run(); }

void NetworkManager::processEvents() { d->run(); }

int32_t NetworkManager::getPollDescriptors(pollfd* fds, int32_t capacity) {
  // The epoll set stands for every socket: it is readable while one of them
  // is ready for what it waits for.
  if (d->epollFd >= 0) d->syncWatches();
  if (d->epollFd >= 0) {
    if (capacity > 0) fds[0] = {d->epollFd, POLLIN, 0};
    return 1;
  }
  std::vector<pollfd> all;
  d->collect(all);
  for (int32_t i = 0; i < capacity && size_t(i) < all.size(); ++i) fds[i] = all[size_t(i)];
  return int32_t(all.size());
}

int32_t NetworkManager::getTimeout() { return d->timeout(); }

int32_t NetworkManager::wait(int32_t milliseconds) {
  int32_t t = d->timeout();
  if (t < 0 || (milliseconds >= 0 && milliseconds < t)) t = milliseconds;
  const int n = d->pollSockets(t);
  // The events stay with their sockets for the pump that follows.
  if (n > 0) d->readyFromWait = true;
  return n < 0 ? 0 : n;
}
}  // namespace Korvalis::ZEL
