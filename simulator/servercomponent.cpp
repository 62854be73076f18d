#include "simulator/servercomponent.h"

#include "simulator/serverrootcomponent.h"
#include "simulator/wirefields.h"

#include <cstdio>
#include <cstring>

namespace Korvalis {
namespace ZEL {

using Core::Portable::Parameter;
using namespace WireFields::ParamKinds;

ServerComponent::ServerComponent(const char* name)
: Component(name)
{
	setNotifyOwner(true);
}

ServerComponent::~ServerComponent() = default;

void* ServerComponent::cast(uint32_t typeId)
{
	if(typeId == kTypeId)
		return this;
	return Component::cast(typeId);
}

ServerRootComponent* ServerComponent::getServerRoot()
{
	for(Core::Portable::Component* c = getParent(); c; c = c->getParent())
		if(void* root = c->cast(ServerRootComponent::kTypeId))
			return static_cast<ServerRootComponent*>(static_cast<ServerComponent*>(root));
	return nullptr;
}

void ServerComponent::handleMessage(MessageAttributes&) {}

bool ServerComponent::hasPublicParameters() const
{
	const int count = parameterCount();
	for(int i = 0; i < count; i++)
		if(!WireFields::isPrivate(parameterAt(i)))
			return true;
	return false;
}

bool ServerComponent::acceptsClientWrite(Parameter* parameter)
{
	if(!parameter || WireFields::isPrivate(parameter) || !parameter->isEnabled())
		return false;
	const uint32_t flags = WireFields::rowFlags(parameter);
	if((flags & kFlagReadOnly) && !(flags & kFlagPersistent))
		return false;
	return true;
}

void ServerComponent::writeState(Core::AttributeHandler& handler, SyncContext& context)
{
	if(WireFields::writesClassId(*this))
	{
		char text[64];
		WireFields::classIdText(*this, text, sizeof(text));
		handler.stringValue("classId", text, 0);
	}

	if(hasPublicParameters())
	{
		handler.beginObject("values", 0);
		const int count = parameterCount();
		for(int i = 0; i < count; i++)
		{
			Parameter* p = parameterAt(i);
			if(WireFields::isPrivate(p))
				continue;
			const char* name = WireFields::paramName(p);
			switch(WireFields::paramKind(p))
			{
			case kKindString:
			{
				char text[256];
				text[0] = 0;
				p->getString(text, sizeof(text));
				handler.stringValue(name, text, 0);
				break;
			}
			case kKindColor:
				handler.intValue(name, static_cast<int64_t>(WireFields::colorOf(p)), 0);
				break;
			default:
				handler.doubleValue(name, static_cast<double>(p->getNormalized()), 0);
				break;
			}

			if(WireFields::rowFlags(p) & kFlagDescribe)
			{
				if(WireFields::paramKind(p) == kKindList)
				{
					if(context.listCount < kMaxPending)
						context.lists[context.listCount++] = p;
					const int entries = WireFields::listEntryCount(p);
					if(p->getMin() > 0 || p->getMax() < static_cast<float>(entries - 1))
						if(context.rangeCount < kMaxPending)
							context.ranges[context.rangeCount++] = p;
				}
				else if(context.rangeCount < kMaxPending)
					context.ranges[context.rangeCount++] = p;
			}
			if(!p->isEnabled() && context.disabledCount < kMaxPending)
				context.disabled[context.disabledCount++] = p;
		}
		handler.endObject("values", 0);
		writeParamInfo(handler, context);
	}

	bool childrenOpen = false;
	const int childCount = getChildCount();
	for(int i = 0; i < childCount; i++)
	{
		Core::Portable::Component* c = getChild(i);
		void* served = c ? c->cast(kTypeId) : nullptr;
		if(!served)
			continue;
		ServerComponent* child = static_cast<ServerComponent*>(served);
		if(!child->hasPublicParameters() && child->getChildCount() == 0)
			continue;
		if(!childrenOpen)
		{
			handler.beginObject("children", 0);
			childrenOpen = true;
		}
		handler.beginObject(child->getName(), 0);
		child->writeState(handler, context);
		handler.endObject(child->getName(), 0);
	}
	if(childrenOpen)
		handler.endObject("children", 0);
}

void ServerComponent::writeParamInfo(Core::AttributeHandler& handler, SyncContext& context)
{
	if(context.listCount > 0)
	{
		handler.beginObject("strings", 0);
		for(int i = 0; i < context.listCount; i++)
		{
			Parameter* p = context.lists[i];
			const char* name = WireFields::paramName(p);
			const char* const* table = WireFields::listStringTable(p);
			const int entries = WireFields::listEntryCount(p);
			if(WireFields::listHasReplacement(p) || !table)
			{
				handler.beginArray(name, 0);
				for(int e = 0; e < entries; e++)
					handler.stringValue(nullptr, WireFields::listEntry(p, e), 0);
				handler.endArray(name, 0);
				continue;
			}
			int index = -1;
			for(size_t s = 0; s < context.sharedStrings.size(); s++)
				if(context.sharedStrings[s].table == table && context.sharedStrings[s].count == entries)
				{
					index = static_cast<int>(s);
					break;
				}
			if(index < 0)
			{
				context.sharedStrings.push_back({table, entries});
				index = static_cast<int>(context.sharedStrings.size()) - 1;
			}
			handler.intValue(name, index, 0);
		}
		handler.endObject("strings", 0);
		context.listCount = 0;
	}

	if(context.rangeCount > 0)
	{
		handler.beginObject("ranges", 0);
		for(int i = 0; i < context.rangeCount; i++)
		{
			Parameter* p = context.ranges[i];
			const char* name = WireFields::paramName(p);
			handler.beginObject(name, 0);
			handler.doubleValue("min", p->getMin(), 0);
			handler.doubleValue("max", p->getMax(), 0);
			handler.doubleValue("def", p->getDefault(), 0);
			if(const char* units = WireFields::unitName(p))
				handler.stringValue("units", units, 0);
			if(p->isNumeric())
				if(const char* curve = WireFields::curveName(p))
				{
					handler.stringValue("curve", curve, 0);
					handler.doubleValue("mid", WireFields::curveMid(p), 0);
				}
			handler.endObject(name, 0);
		}
		handler.endObject("ranges", 0);
		context.rangeCount = 0;
	}

	if(context.disabledCount > 0)
	{
		handler.beginObject("states", 0);
		for(int i = 0; i < context.disabledCount; i++)
			handler.intValue(WireFields::paramName(context.disabled[i]), 1, 0);
		handler.endObject("states", 0);
		context.disabledCount = 0;
	}
}

void ServerComponent::applySynchronize(const Core::Portable::Attributes& message)
{
	using Core::Portable::Attribute;
	using Core::Portable::Attributes;

	if(const Attributes* values = WireFields::objectOf(message.lookup("values")))
	{
		const int count = values->count();
		for(int i = 0; i < count; i++)
		{
			const Attribute* entry = values->at(i);
			Parameter* p = findParameter(entry->getName());
			if(!acceptsClientWrite(p))
				continue;
			if(const char* text = WireFields::stringOf(entry))
				p->setString(text, true);
			else
				p->setNormalized(static_cast<float>(WireFields::numberOf(entry)), true);
		}
	}

	const Attributes* children = WireFields::objectOf(message.lookup("children"));
	if(!children)
		return;
	const int count = children->count();
	for(int i = 0; i < count; i++)
	{
		const Attribute* entry = children->at(i);
		Core::Portable::Component* c = findChild(entry->getName());
		void* served = c ? c->cast(kTypeId) : nullptr;
		const Attributes* content = WireFields::objectOf(entry);
		if(served && content)
			static_cast<ServerComponent*>(served)->applySynchronize(*content);
	}
}

void ServerComponent::sendParameter(Parameter* parameter, int kind, uint32_t clientId)
{
	if(!parameter || WireFields::isPrivate(parameter))
		return;
	ServerRootComponent* root = getServerRoot();
	if(!root)
		return;

	// The component path, a "/" and the name: at most 255 characters, of
	// which the packet field carries the first 127.
	char path[256];
	getPath(path);
	size_t length = std::strlen(path);
	if(length > 0 && length < 255)
	{
		path[length++] = '/';
		path[length] = 0;
	}
	std::snprintf(path + length, sizeof(path) - length, "%s", WireFields::paramName(parameter));

	WireFields::ParamPacket packet;
	if(!WireFields::buildParamPacket(packet, parameter, kind, path))
		return;
	if(clientId == 0)
		root->sendToSubscribers(packet.header(), 0);
	else
	{
		WireFields::setSender(*packet.header(), root->getServerId());
		WireFields::setReceiver(*packet.header(), clientId);
		if(root->getNetworkManager())
			root->getNetworkManager()->sendPacket(packet.header(), 0);
	}
}

void ServerComponent::paramChanged(Parameter* parameter, int kind)
{
	if(kind != kChangeValue && kind != kChangeRange)
		return;
	if(!parameter || WireFields::isPrivate(parameter))
		return;
	ServerRootComponent* root = getServerRoot();
	if(!root)
		return;
	if(kind == kChangeValue && (WireFields::rowFlags(parameter) & kFlagPersistent))
		root->noteStateChanged();
	if(root->isSyncSuppressed() || root->clientCount() == 0)
		return;
	sendParameter(parameter, kind, 0);
}

} // namespace ZEL
} // namespace Korvalis
