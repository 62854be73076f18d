#include "simulator/serverimplementation.h"

#include "simulator/messageattributes.h"
#include "simulator/wirefields.h"

#include <cstring>

namespace Korvalis {
namespace ZEL {

using WireFields::code2;

ServerImplementation::ServerImplementation()
: encoding(code2('M', 'Z')),
  network(&ServerNetwork::standard())
{}

ServerImplementation::~ServerImplementation()
{
	for(ClientSubscription* client : clients)
		delete client;
	clients.clear();
}

int64_t ServerImplementation::getTime()
{
	return WireFields::milliseconds();
}

ClientSubscription* ServerImplementation::clientAt(int index) const
{
	if(index < 0 || index >= clientCount())
		return nullptr;
	return clients[static_cast<size_t>(index)];
}

ClientSubscription* ServerImplementation::findClient(uint32_t clientId) const
{
	for(ClientSubscription* client : clients)
		if(client->clientId == clientId)
			return client;
	return nullptr;
}

void ServerImplementation::touchClient(const PacketHeader& packet)
{
	if(ClientSubscription* client = findClient(WireFields::sender(packet)))
		client->lastSeen = getTime();
}

int32_t ServerImplementation::handlePacket(void* context, PacketHeader* packet)
{
	if(!packet)
		return 0;
	int32_t result = 0;
	const uint32_t code = WireFields::code(*packet);
	switch(code)
	{
	case code2('A', 'K'):
		touchClient(*packet);
		break;
	case code2('A', 'F'):
	case code2('D', 'F'):
	case code2('S', 'F'):
		touchClient(*packet);
		result = network->filePacket(context, packet);
		break;
	case code2('R', 'F'):
		handleFileRequest(packet);
		break;
	case code2('M', 'J'):
	case code2('M', 'Z'):
	case code2('B', 'U'):
	case code2('B', 'Z'):
		handleMessagePacket(packet);
		break;
	case code2('C', 'P'):
	case code2('E', 'P'):
	case code2('I', 'P'):
	case code2('M', 'P'):
	case code2('S', 'P'):
	case code2('V', 'P'):
		handleParamPacket(packet);
		break;
	case code2('C', 'T'):
		onCT(packet);
		break;
	case code2('I', 'M'):
		onIM(packet);
		break;
	case code2('O', 'B'):
		onOB(packet);
		break;
	default:
		result = network->unhandledPacket(context, packet);
		break;
	}
	afterPacket();
	return result;
}

void ServerImplementation::onIM(PacketHeader*) {}
void ServerImplementation::onCT(PacketHeader*) {}
void ServerImplementation::onOB(PacketHeader*) {}
void ServerImplementation::clientsChanged() {}
void ServerImplementation::afterPacket() {}

void ServerImplementation::handleFileRequest(PacketHeader* packet)
{
	// Every request is answered at once: this device offers no files of its
	// own through this path, it only tells whether the requester is known.
	FileReplyPacket reply;
	std::memset(&reply, 0, sizeof(reply));
	WireFields::setHeader(reply.header, code2('D', 'F'), sizeof(FileReplyPacket),
	                      WireFields::receiver(*packet), WireFields::sender(*packet));
	reply.tag = WireFields::fileRequestTag(*packet);
	reply.status = findClient(WireFields::sender(*packet)) ? 3 : 4;
	network->send(WireFields::header(reply));
}

int32_t ServerImplementation::sendToSubscribers(PacketHeader* packet, int)
{
	int32_t result = 0;
	if(!clients.empty() && packet)
	{
		WireFields::setSender(*packet, serverId);
		// Copy the list: a send cannot change it today, but the order and
		// the set of receivers must not shift under the loop if it ever does.
		const std::vector<ClientSubscription*> receivers = clients;
		for(ClientSubscription* client : receivers)
		{
			WireFields::setReceiver(*packet, client->clientId);
			result = network->send(packet);
		}
	}
	afterPacket();
	return result;
}

void ServerImplementation::sendPlainMessage(const char* id, uint32_t clientId)
{
	MessageAttributes message;
	message.setId(id);
	OutgoingMessage out;
	if(buildMessagePacket(out, message))
	{
		WireFields::setSender(*out.record(), serverId);
		WireFields::setReceiver(*out.record(), clientId);
		network->send(out.record());
	}
	afterPacket();
}

void ServerImplementation::clientRemoved(ClientSubscription* client)
{
	if(client)
		sendPlainMessage("SubscriptionLost", client->clientId);
}

void ServerImplementation::removeClient(ClientSubscription* client)
{
	for(auto it = clients.begin(); it != clients.end(); ++it)
		if(*it == client)
		{
			clients.erase(it);
			break;
		}
	delete client;
	if(clients.empty())
		lastCheck = 0;
}

namespace {

// Copies a text attribute into a record field, cut to fit; anything that is
// not a text gives the empty text.
void copyClientText(char (&field)[ClientSubscription::kTextSize], const MessageAttributes& message, const char* name)
{
	const char* text = message.getString(name);
	std::memset(field, 0, sizeof(field));
	if(text)
		std::strncpy(field, text, sizeof(field) - 1);
}

} // namespace

void ServerImplementation::subscribe(const MessageAttributes& message)
{
	const uint32_t clientId = message.getSenderId();
	if(clientId == 0)
		return;

	ClientSubscription* client = findClient(clientId);
	if(!client)
	{
		ZELReportMessage(nullptr, "Client %d attached to server %d", static_cast<int>(clientId), static_cast<int>(serverId));
		client = new ClientSubscription;
		client->clientId = clientId;
		client->lastSeen = getTime();
		clients.push_back(client);
	}

	copyClientText(client->clientName, message, "clientName");
	copyClientText(client->clientInternalName, message, "clientInternalName");
	copyClientText(client->clientType, message, "clientType");
	copyClientText(client->clientIdentifier, message, "clientIdentifier");
	copyClientText(client->clientDescription, message, "clientDescription");
	copyClientText(client->clientOptions, message, "clientOptions");
	client->local = network->isLocal(clientId);
	client->requestedEncoding = static_cast<uint32_t>(message.getInt64("clientEncoding"));

	// The client must hold the whole tree before it hears that it is subscribed.
	sendSynchronizeTo(*client);
	sendPlainMessage("SubscriptionReply", clientId);

	client->lastSeen = getTime();
	clientsChanged();
}

void ServerImplementation::unsubscribe(const MessageAttributes& message)
{
	const uint32_t clientId = message.getSenderId();
	ClientSubscription* client = findClient(clientId);
	if(!client)
		return;
	ZELReportMessage(nullptr, "Client %d removed from server %d", static_cast<int>(clientId), static_cast<int>(serverId));
	network->clientGone(clientId, 0);
	removeClient(client);
	clientsChanged();
}

void ServerImplementation::checkTimeouts()
{
	if(clients.empty())
		return;
	const int64_t now = getTime();
	const int64_t sinceCheck = now - lastCheck;
	if(sinceCheck < kCheckInterval) // a negative difference does nothing as well
		return;

	if(lastCheck != 0 && sinceCheck >= kStallTime)
	{
		// The server itself did not run for a while: its clients were not
		// necessarily silent, so nobody is dropped for it.
		ZELReportMessage(nullptr, "Extending client time out", 0);
		for(ClientSubscription* client : clients)
			client->lastSeen = now;
	}
	lastCheck = now;

	std::vector<ClientSubscription*> timedOut;
	for(ClientSubscription* client : clients)
		if(now - client->lastSeen >= timeout)
			timedOut.push_back(client);
	if(timedOut.empty())
		return;

	for(ClientSubscription* client : timedOut)
	{
		const uint32_t clientId = client->clientId;
		ZELReportMessage(nullptr, "Client %d removed from server %d - TIMED OUT!", static_cast<int>(clientId), static_cast<int>(serverId));
		clientRemoved(client);
		network->clientGone(clientId, 1);
		removeClient(client);
	}
	clientsChanged();
}

} // namespace ZEL
} // namespace Korvalis
