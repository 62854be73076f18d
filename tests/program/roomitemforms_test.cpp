// The room canvas's forms made by name: a placed speaker's item for its
// position's component, and the three drag marks reading the canvas.

#include "program/forms/roomitemforms.h"

#include <gtest/gtest.h>

#include "params/components/component.h"
#include "platform/gui/services/formfactory.h"
#include "program/forms/programforms.h"
#include "rooms/dragdrop/speakerdragindicator.h"
#include "rooms/model/speakerposition.h"
#include "rooms/model/speakerpositioncomponent.h"
#include "rooms/views/speakeritemview.h"
#include "tests/program/formtesting.h"

// Builds forms through the shared factory from a name and a controller, then checks the control
// inside each native view that comes back. The speaker item is tried with a fitting controller and
// with a plain component, and the drag marks share one controller and differ only in kind. Each
// view is released before the next is made.
TEST(RoomItemForms, TheItemAndTheDragMarksAreMadeByNameForTheirController) {
  // Comes before the first createForm call, which finds forms by their registered names.
  ProgramForms::registerForms();
  auto position = makeObject<SpeakerPosition>();
  auto component = makeObject<SpeakerPositionComponent>(position.get());
  NativeView* item = FormFactory::instance().createForm(SpeakerItemView::kFormName, component->asUnknown());
  ASSERT_NE(item, nullptr);
  // The factory returns the native view; the form itself is its user control, and the cast gives
  // null if another class was made.
  auto* card = dynamic_cast<SpeakerItemView*>(item->getUserControl());
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getComponent(), component.get());
  // The returned view is the test's to release, and the raw pointer is reused below.
  item->release();

  // Something that is no position's component gets an empty card.
  auto other = makeObject<Component>(String("Other"), String());
  item = FormFactory::instance().createForm(SpeakerItemView::kFormName, other->asUnknown());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(dynamic_cast<SpeakerItemView*>(item->getUserControl())->getComponent(), nullptr);
  item->release();

  auto canvas = makeObject<Component>(String("Canvas"), String());
  const struct {
    const char* form;
    int32_t kind;
  } marks[] = {{SpeakerDragIndicator::kTargetForm, SpeakerDragIndicator::kTarget},
               {SpeakerDragIndicator::kSourceForm, SpeakerDragIndicator::kSource},
               {SpeakerDragIndicator::kInvalidForm, SpeakerDragIndicator::kInvalid}};
  // One canvas serves all three passes, so only the form name can account for a differing kind.
  for (const auto& m : marks) {
    NativeView* view = FormFactory::instance().createForm(m.form, canvas->asUnknown());
    ASSERT_NE(view, nullptr) << m.form;
    auto* mark = dynamic_cast<SpeakerDragIndicator*>(view->getUserControl());
    ASSERT_NE(mark, nullptr) << m.form;
    EXPECT_EQ(mark->getKind(), m.kind) << m.form;
    EXPECT_EQ(mark->getController(), canvas->asUnknown()) << m.form;
    view->release();
  }
}
