/*
 * Copies each outgoing record into one list, in the order of sending, and answers the questions
 * about a single client by filtering that list.
 */
#include "recordingnetwork.h"

using namespace Korvalis::ZEL;

int32_t RecordingNetwork::send(const PacketHeader* packet) {
  sent.push_back(Sent{CopiedRecord::of(packet)});
  return 0;
}

int32_t RecordingNetwork::sendMeter(const PacketHeader* packet) {
  sent.push_back(Sent{CopiedRecord::of(packet), true});
  return 1;
}

// The pointers lead into sent, so a further send or a clear() can leave them dangling.
std::vector<const RecordingNetwork::Sent*> RecordingNetwork::to(uint32_t clientId) const {
  std::vector<const Sent*> result;
  for (const Sent& s : sent)
    if (!s.meter && s.header().receiver == clientId) result.push_back(&s);
  return result;
}

std::vector<std::string> RecordingNetwork::messageIds(uint32_t clientId) const {
  std::vector<std::string> ids;
  for (const Sent* s : to(clientId)) {
    MessageAttributes message;
    if (s->decode(message)) ids.push_back(message.getId());
  }
  return ids;
}
