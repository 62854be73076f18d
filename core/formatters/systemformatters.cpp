/*
 * Ties formatter names to the functions that create them. Registration puts the table's records
 * into the factory's list, and a lookup by name later calls the create function with its own
 * record.
 */
#include "core/formatters/systemformatters.h"

#include <new>

#include "core/formatters/bytesizeformatter.h"
#include "core/formatters/bytespersecondformatter.h"
#include "core/formatters/datetimeformatter.h"
#include "core/formatters/durationformatter.h"
#include "core/formatters/formatterfactory.h"
#include "core/formatters/plusoneformatter.h"
#include "core/formatters/systempercentformatter.h"

namespace {

// Taking the name from the record lets one instance serve several names, as create<ValueFormatter>
// does for both plain formatters.
template <class T>
IFormatter* create(const FormatterFactory& record) {
  T* formatter = new (std::nothrow) T(record.name);
  return formatter ? formatter->asFormatter() : nullptr;
}

// Needs static storage, because the factory list keeps pointers to these records.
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
  // Iterates by reference because add stores the address; a copy would leave a dangling pointer in
  // the list.
  for (const FormatterFactory& record : kRecords) FormatterFactory::add(record);
}
