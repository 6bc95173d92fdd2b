// The choice of an IED of a file that holds several: what the user types,
// presses or clicks gives which IED (or none).
#include "UIED_Choice.h"

#include "Test_Support.h"
#include "Text_Table.h"
#include "Window_Test.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The dialog reports an IED by its index in this list, so Preselect and Chosen below are indexes
// into Names, never places in the filtered view.
const QStringList Names = {QStringLiteral("BAY1_PROT"), QStringLiteral("BAY1_CTRL"), QStringLiteral("BAY2_PROT"),
                           QStringLiteral("MERGING_UNIT")};

// Preselect is the index handed to Choose, Act drives the open dialog, and Chosen is the index
// Choose must return, with -1 for no IED.
struct TCase
{
    const char* What;
    int Preselect;
    std::function<void(TFIED_Choice&)> Act;
    int Chosen;
};

// Each case opens the dialog afresh, and SCOPED_TRACE puts the case's What into any failure it
// reports.
TEST(IED_Choice, What_The_User_Does_Gives_The_IED)
{
    TTest_Program program;
    Build_Default_Texts(program.State);
    const auto filter = [](TFIED_Choice& d) { return Child<QLineEdit>(d, "E_Filter"); };
    const TCase cases[] = {
        {"OK takes the preselected", 2, [](TFIED_Choice& d) { Child<QPushButton>(d, "Btn_OK")->click(); }, 2},
        {"Enter takes the preselected", 1, [&](TFIED_Choice& d) { QTest::keyClick(filter(d), Qt::Key_Return); }, 1},
        {"the filter narrows to the first match, any case", 0,
         [&](TFIED_Choice& d) {
             // Only BAY2_PROT contains "bay2" once case is ignored, so Enter gives index 2.
             QTest::keyClicks(filter(d), "bay2");
             QTest::keyClick(filter(d), Qt::Key_Return);
         },
         2},
        {"Down in the filter field walks the shown names", 0,
         [&](TFIED_Choice& d) {
             QTest::keyClicks(filter(d), "prot");
             // "prot" leaves BAY1_PROT and BAY2_PROT shown; Down moves from the first to the
             // second, and Enter gives its index in Names, 2, rather than its place 1 among the
             // shown names.
             QTest::keyClick(filter(d), Qt::Key_Down);
             QTest::keyClick(filter(d), Qt::Key_Return);
         },
         2},
        {"a double click takes the name", 0,
         [](TFIED_Choice& d) {
             QListWidget* list = Child<QListWidget>(d, "LB_IEDs");
             // Item 3 is MERGING_UNIT, so the double click must give 3.
             const QRect r = list->visualItemRect(list->item(3));
             // A view takes a double click on the item its press fell on.
             QTest::mousePress(list->viewport(), Qt::LeftButton, {}, r.center());
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
         },
         3},
        {"a filter that hides every name leaves nothing to take", 0,
         [&](TFIED_Choice& d) {
             QTest::keyClicks(filter(d), "none such");
             // With no name shown OK is disabled, so the case leaves through Cancel.
             EXPECT_FALSE(Child<QPushButton>(d, "Btn_OK")->isEnabled());
             Child<QPushButton>(d, "Btn_Cancel")->click();
         },
         -1},
        {"Cancel takes none", 3, [](TFIED_Choice& d) { Child<QPushButton>(d, "Btn_Cancel")->click(); }, -1},
        {"Escape takes none", 3, [&](TFIED_Choice& d) { QTest::keyClick(filter(d), Qt::Key_Escape); }, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // -2 is neither an index nor the -1 of no choice, so a Choose that never assigns fails the
        // check below.
        int chosen = -2;
        // On_Modal runs Choose, whose dialog is modal, hands the open dialog to Act, and returns
        // false when that does not happen.
        ASSERT_TRUE(
            On_Modal<TFIED_Choice>([&] { chosen = TFIED_Choice::Choose(nullptr, program.State, Names, c.Preselect); },
                                   [&](TFIED_Choice& d) { c.Act(d); }));
        EXPECT_EQ(chosen, c.Chosen);
    }
}

} // namespace
