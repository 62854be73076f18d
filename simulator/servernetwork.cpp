#include "simulator/servernetwork.h"

#include "platform/zelnet/zelnet.h"

namespace Korvalis {
namespace ZEL {

namespace {

// The network library's process-wide managers, taken once.
class StandardServerNetwork : public ServerNetwork
{
public:
	StandardServerNetwork()
	: manager(*ZELGetNetworkManager()), files(*ZELGetFileTransferManager())
	{}

	int32_t send(const PacketHeader* packet) override
	{
		return static_cast<IServerNetworkManager&>(manager).sendPacket(packet, 0);
	}
	int32_t sendMeter(const PacketHeader* packet) override
	{
		return static_cast<IServerNetworkManager&>(manager).sendMeterPacket(packet);
	}
	bool isLocal(uint32_t clientId) override
	{
		return static_cast<IServerNetworkManager&>(manager).isLocal(clientId);
	}
	int32_t unhandledPacket(void* context, const PacketHeader* packet) override
	{
		return static_cast<IServerNetworkManager&>(manager).unhandledPacket(context, packet);
	}
	int32_t filePacket(void* context, const PacketHeader* packet) override
	{
		return static_cast<IServerFileTransferManager&>(files).filePacket(context, packet);
	}
	void clientGone(uint32_t clientId, int timedOut) override
	{
		static_cast<IServerFileTransferManager&>(files).clientGone(clientId, timedOut);
	}

private:
	NetworkManager& manager;
	FileTransferManager& files;
};

} // namespace

ServerNetwork& ServerNetwork::standard()
{
	static StandardServerNetwork network;
	return network;
}

} // namespace ZEL
} // namespace Korvalis
