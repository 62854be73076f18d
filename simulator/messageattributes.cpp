#include "simulator/messageattributes.h"

#include "simulator/core/archiver.h"
#include "simulator/core/zlibcodec.h"
#include "simulator/wirefields.h"
#include "core/portable/memorystream.h"

#include <cstring>

namespace Korvalis {
namespace ZEL {

using WireFields::code2;

namespace {

constexpr int kFormatText = 0;
constexpr int kFormatBinary = 1;
constexpr int kCompactFlag = 1;

} // namespace

void OutgoingMessage::setBody(std::vector<unsigned char>&& bytes)
{
	body = std::move(bytes);
	WireFields::setMessageBody(packet, body.empty() ? nullptr : body.data(), static_cast<uint32_t>(body.size()));
}

PacketHeader* OutgoingMessage::record()
{
	return &packet.header;
}

MessageAttributes::MessageAttributes()
{}

void MessageAttributes::setId(const char* name)
{
	if(Core::Portable::Attribute* attribute = getOrAdd("id"))
		attribute->setString(name ? name : "", false);
}

const char* MessageAttributes::getId() const
{
	const char* text = getString("id");
	return text ? text : "";
}

bool MessageAttributes::readPacket(const MessagePacket& packet)
{
	senderId = WireFields::sender(packet.header);
	receiverId = WireFields::receiver(packet.header);
	removeAll();

	const uint32_t code = WireFields::code(packet.header);
	const bool binary = code == code2('B', 'U') || code == code2('B', 'Z');
	const bool compressed = code == code2('M', 'Z') || code == code2('B', 'Z');
	if(!binary && !compressed && code != code2('M', 'J'))
		return false;

	const unsigned char* body = WireFields::messageBody(packet);
	const uint32_t length = WireFields::messageBodyLength(packet);
	if(!body || length == 0)
		return false;

	Core::IO::MemoryStream raw(const_cast<unsigned char*>(body), length);
	Core::IO::MemoryStream inflated(8192);
	Core::IO::Stream* source = &raw;
	if(compressed)
	{
		// The inflater refuses output beyond its cap, so a small body cannot
		// blow up into unbounded memory.
		if(!Core::Portable::decompressToStream(inflated, body, length))
			return false;
		inflated.seek(0, 0);
		source = &inflated;
	}
	Core::Portable::Archiver archiver(*source, binary ? kFormatBinary : kFormatText, 0);
	return archiver.load(*this);
}

bool setMessageBody(OutgoingMessage& out, std::vector<unsigned char>&& bytes, bool compress)
{
	if(!compress)
	{
		out.setBody(std::move(bytes));
		return true;
	}
	Core::IO::MemoryStream packed(16384);
	if(!Core::Portable::compressToStream(packed, bytes.data(), bytes.size()))
	{
		out.setBody({});
		return false;
	}
	const unsigned char* data = static_cast<const unsigned char*>(packed.getData());
	out.setBody(std::vector<unsigned char>(data, data + packed.getLength()));
	return true;
}

bool encodeMessageBody(OutgoingMessage& out, const Core::Portable::Attributes& attributes, uint32_t encoding)
{
	const bool binary = encoding == code2('B', 'U') || encoding == code2('B', 'Z');
	const bool compress = encoding == code2('M', 'Z') || encoding == code2('B', 'Z');
	Core::IO::MemoryStream stream(8192);
	Core::Portable::Archiver archiver(stream, binary ? kFormatBinary : kFormatText, kCompactFlag);
	if(!archiver.save(const_cast<Core::Portable::Attributes&>(attributes)))
		return false;
	const unsigned char* data = static_cast<const unsigned char*>(stream.getData());
	std::vector<unsigned char> bytes(data, data + stream.getLength());
	return setMessageBody(out, std::move(bytes), compress);
}

bool buildMessagePacket(OutgoingMessage& out, const MessageAttributes& message)
{
	WireFields::setHeader(out.packet.header, code2('M', 'J'), 24, message.getSenderId(), message.getReceiverId());
	return encodeMessageBody(out, message, code2('M', 'J'));
}

} // namespace ZEL
} // namespace Korvalis
