/*
 * Registers a fixed table of formatters by name; the create function in a record receives that
 * record and passes its name to the formatter it builds.
 */
#include "core/systemformatters.h"

#include <new>

#include "core/bytesizeformatter.h"
#include "core/bytespersecondformatter.h"
#include "core/datetimeformatter.h"
#include "core/durationformatter.h"
#include "core/formatterfactory.h"
#include "core/plusoneformatter.h"
#include "core/systempercentformatter.h"

namespace {

template <class T>
IFormatter* create(const FormatterFactory& record) {
  // Allocation failure gives null here instead of an exception.
  T* formatter = new (std::nothrow) T(record.name);
  return formatter ? formatter->asFormatter() : nullptr;
}

const FormatterFactory kRecords[] = {
    {&create<DurationFormatter>, "System.Duration"},
    {&create<ByteSizeFormatter>, "System.ByteSize"},
    {&create<BytesPerSecondFormatter>, "System.BytesPerSecond"},
    {&create<SystemPercentFormatter>, "System.Percent"},
    {&create<DateTimeFormatter>, "System.DateTime"},
    {&create<ValueFormatter>, "System.PortableDateTime"},
    {&create<ValueFormatter>, "System.TimeAgo"},
    {&create<PlusOneFormatter>, "System.PlusOne"},
};

}  // namespace

void SystemFormatters::registerFormatters() {
  // kRecords has static storage, so a reference kept to one of its records stays valid after this
  // returns.
  for (const FormatterFactory& record : kRecords) FormatterFactory::add(record);
}
