// Data files that are no plain file, or are damaged, met on the user's
// roads: Calculation then Reset (a save), Read (the sheet list), the
// "Minimum container surface" window (its record list, then Calculating),
// and Read in the fitting module (the sheet panel).
// No road blocks, each tells its notice naming the path at fault, intact
// records list as before, and no file is changed or written elsewhere.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <set>

#include "SheetTestFiles.h"
#include "support/HostilePaths.h"
#include "support/MainWindowTest.h"
#include "support/ModuleMenuRoad.h"
#include "support/TestEnvironment.h"
#include "app/MainForm.h"
#include "loading/LoadingRecords.h"
#include "loading/MaxLoadingForm.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "sheets/DBlistForm.h"
#include "sheets/MonthFile.h"
#include "sheets/SheetId.h"
#include "sheets/SheetPaths.h"
#include "sheets/SheetStore.h"

namespace numexa {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Where a case puts its hostile thing, for the sheets and for the loading
// records.
enum class Where { MonthFile, LockFile, YearFolder };

struct HostileCase {
    const char* name;
    Where where;
    // Changes the month file (already holding two intact records) or puts
    // something at the path; outside is a folder out of the data folders.
    std::function<bool(const std::string& path, std::size_t recordLength, const std::string& outside)> make;
    const char* cause;   // what the notice says of the path; empty for damage
    bool saveRefused;    // a save into the month tells and keeps the work
    bool listTold;       // a list of the month tells
    int intactLeft;      // the month's records that still list
    long sheetsLeftOut;  // told by the sheet list ...
    long recordsLeftOut; // ... and by the loading list
};

bool Cut(const std::string& path, std::size_t length)
{
    Bytes b = test::FileBytes(path);
    if (b.size() < length)
        return false;
    b.resize(length);
    return WriteWholeFile(path, b).ok;
}

bool Replace(const std::string& path, const std::function<bool(const std::string&)>& make)
{
    return RemoveFile(path).ok && make(path);
}

const HostileCase Cases[] = {
    {"a named pipe", Where::MonthFile,
     [](const std::string& p, std::size_t, const std::string&) { return Replace(p, test::MakeFifoAt); },
     "It is a named pipe (FIFO), not a plain file", true, true, 0, 0, 0},
    {"a socket", Where::MonthFile,
     [](const std::string& p, std::size_t, const std::string&) { return Replace(p, test::MakeSocketAt); },
     "It is a socket, not a plain file", true, true, 0, 0, 0},
    {"a folder", Where::MonthFile,
     [](const std::string& p, std::size_t, const std::string&) { return Replace(p, test::MakeFolderAt); },
     "It is a folder, not a plain file", true, true, 0, 0, 0},
    {"a link to a month file out of the data folder", Where::MonthFile,
     [](const std::string& p, std::size_t, const std::string& outside) {
         const std::string target = outside + "/linked.nmx";
         return ::rename(p.c_str(), target.c_str()) == 0 && test::MakeLinkAt(p, target);
     },
     "It is a symbolic link, not a plain file", true, true, 0, 0, 0},
    {"under 20 bytes", Where::MonthFile,
     [](const std::string& p, std::size_t, const std::string&) { return Cut(p, 12); }, "", false, true, 0, 2, 1},
    {"the second record cut short", Where::MonthFile,
     [](const std::string& p, std::size_t length, const std::string&) {
         // A sheet month file holds its two counts before the headers.
         return Cut(p, (length == TMinSurfaceRec::Size ? 0 : 8) + length + length / 2);
     },
     "", false, true, 1, 1, 1},
    {"the second record's ID damaged", Where::MonthFile,
     [](const std::string& p, std::size_t length, const std::string&) {
         Bytes b = test::FileBytes(p);
         b[(length == TMinSurfaceRec::Size ? 0 : 8) + length + 6] = 'x';
         return WriteWholeFile(p, b).ok;
     },
     "", false, true, 1, 1, 1},
    {"the lock file a folder", Where::LockFile,
     [](const std::string& p, std::size_t, const std::string&) { return Replace(p, test::MakeFolderAt); },
     "It is a folder, not a plain file", true, false, 2, 0, 0},
    {"the year folder a plain file", Where::YearFolder,
     [](const std::string& p, std::size_t, const std::string&) {
         std::error_code ec;
         std::filesystem::remove_all(p, ec);
         return WriteWholeFile(p, Bytes{'x'}).ok;
     },
     "It is a plain file, not a folder", true, false, 0, 0, 0},
};

std::set<std::string> EntriesOf(const std::string& dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

class HostileDataFilesWindowTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        previous_ = SetMessageResponder([this](const MessageRequest& r) {
            messages.push_back(r.text.toStdString());
            return MessageAnswer::Ok;
        });
        previousClock_ = TMaxLoadingForm::SetLoadingClock([] { return SheetDateTime{2016, 5, 10, 9, 30, 0}; });
        MainWindowTest::SetUp();
        const SheetDateTime now = LocalSheetDateTime();
        char y[8], m[8], other[8];
        std::snprintf(y, sizeof y, "%d", now.year);
        std::snprintf(m, sizeof m, "%02d", now.month);
        // The other month of the list's period (this one and the one before;
        // January to January in January, when the list is widened by hand).
        std::snprintf(other, sizeof other, "%02d", now.month > 1 ? now.month - 1 : 2);
        year = y;
        month = m;
        otherMonth = other;
        january = now.month == 1;
    }
    void TearDown() override
    {
        if (form && form->ListFormCreated == 1)
            form->FreeSheetList();
        MainWindowTest::TearDown();
        TMaxLoadingForm::SetResponder({});
        TMaxLoadingForm::SetLoadingClock(previousClock_);
        SetMessageResponder(previous_);
    }

    // A fresh main window at the main menu, fresh data folders, and one
    // folder out of them.
    void Fresh()
    {
        if (form && form->ListFormCreated == 1)
            form->FreeSheetList();
        form.reset();
        std::error_code ec;
        std::filesystem::remove_all(SheetDataRoot(), ec);
        std::filesystem::remove_all(NativePath(std::string(LoadingRootPath)), ec);
        ASSERT_TRUE(CreateSheetDataRoot().ok);
        ForgetIssuedSheetIDs();
        outside = test::MakeTempDir("outside-the-data");
        messages.clear();
        form = std::make_unique<TMainForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
    }

    std::string SheetID(const std::string& m, int day) const
    {
        return "CL" + year + "/" + m + "/0" + std::to_string(day) + "-010203";
    }
    std::string SheetMonth() const { return SheetFilePath(SheetKind::Calc, year, month); }
    std::string SheetPath(Where w) const
    {
        std::string folder = SheetYearFolder(SheetKind::Calc, year);
        folder.pop_back();
        return w == Where::MonthFile ? SheetMonth() : w == Where::LockFile ? MonthFileLockPath(SheetMonth()) : folder;
    }
    // Two intact sheets in the other month, two in this month, then the case.
    void PrepareSheets(const HostileCase& c)
    {
        Fresh();
        for (int day = 1; day <= 2; ++day) {
            for (const std::string& m : {otherMonth, month}) {
                TCalcSheetHeaderRec h = test::CalcHeader(SheetID(m, day), 1);
                h.Note = {}; // no ID in a text: a damaged ID is then no record
                h.Note.setText("a note");
                ASSERT_TRUE(WriteCalcSheet(h, test::CalcRows(1, "t")).ok());
            }
        }
        ASSERT_TRUE(c.make(SheetPath(c.where), TCalcSheetHeaderRec::Size, outside));
    }

    const std::string LoadingMonth() const { return LoadingFilePath(1, "2016", "05").monthFile; }
    std::string LoadingPath(Where w) const
    {
        std::string folder = LoadingFilePath(1, "2016", "05").yearFolder;
        folder.pop_back();
        return w == Where::MonthFile ? LoadingMonth() : w == Where::LockFile ? MonthFileLockPath(LoadingMonth())
                                                                              : folder;
    }
    void PrepareRecords(const HostileCase& c)
    {
        Fresh();
        for (const char* id : {"MA2016/04/01-101010", "MA2016/04/02-101010", "MA2016/05/01-101010",
                               "MA2016/05/02-101010"}) {
            TMinSurfaceRec r;
            r.ID.setText(id);
            r.Entry.setText("an entry"); // no ID in a text: a damaged ID is then no record
            ASSERT_TRUE(SaveLoadingRecord(1, r.image()).ok());
        }
        ASSERT_TRUE(c.make(LoadingPath(c.where), TMinSurfaceRec::Size, outside));
    }

    // What stands at a path and its bytes, to see that a road changed nothing.
    struct Seen {
        mode_t type;
        Bytes bytes;
        bool operator==(const Seen&) const = default;
    };
    static Seen SeenAt(const std::string& path)
    {
        const mode_t type = test::TypeAt(path);
        return {type, type == S_IFREG ? test::FileBytes(path) : Bytes{}};
    }

    std::string First() const { return messages.empty() ? std::string() : messages.front(); }
    std::string Last() const { return messages.empty() ? std::string() : messages.back(); }
    bool Told(std::size_t i, const std::string& text) const
    {
        return i < messages.size() && messages[i].find(text) != std::string::npos;
    }

    std::vector<std::string> messages;
    std::string year, month, otherMonth, outside;
    bool january = false;

private:
    MessageResponder previous_;
    TMaxLoadingForm::LoadingClock previousClock_;
};

TEST_F(HostileDataFilesWindowTest, CalculationThenResetNeverBlocksAndARefusedSaveNamesThePathAtFault)
{
    for (const HostileCase& c : Cases) {
        SCOPED_TRACE(c.name);
        PrepareSheets(c);
        if (HasFatalFailure())
            return;
        const std::string fault = SheetPath(c.where);
        const Seen before = SeenAt(fault);
        const std::set<std::string> home = EntriesOf(HomeDirectory());
        const std::set<std::string> out = EntriesOf(outside);

        test::PipeHangGuard guard({SheetMonth()});
        QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
        const bool entered = form->CalcMode == 0;
        if (entered) {
            form->FormulaAEdit->setFocus();
            QTest::keyClicks(form->FormulaAEdit, QStringLiteral("2+3"));
            QTest::mouseClick(form->ResetBtn, Qt::LeftButton);
        }
        if (guard.stop()) {
            ADD_FAILURE() << "the road blocked on a named pipe";
            continue;
        }
        ASSERT_TRUE(entered);

        if (c.saveRefused) {
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_TRUE(Told(0, fault)) << First();
            EXPECT_TRUE(Told(0, c.cause)) << First();
            EXPECT_TRUE(Told(0, "The work stays on screen: move what stands at that path out of the way")) << First();
            EXPECT_EQ(form->FormulaTexts[0], "2+3") << "the work stays";
            if (!Told(0, "because of"))
                EXPECT_EQ(c.where, Where::MonthFile) << "the month file itself is at fault";
            EXPECT_EQ(SeenAt(fault), before);
        } else {
            EXPECT_TRUE(messages.empty()) << messages.front();
            EXPECT_EQ(form->FormulaTexts[0], "") << "saved and cleared";
        }
        // The other month's sheets are kept, and nothing went elsewhere.
        EXPECT_EQ(StoredHeaderIDs(SheetKind::Calc, year, otherMonth).size(), c.where == Where::YearFolder ? 0u : 2u);
        EXPECT_EQ(EntriesOf(HomeDirectory()), home);
        EXPECT_EQ(EntriesOf(outside), out);
        if (c.where == Where::MonthFile && std::string(c.name).find("link") != std::string::npos)
            EXPECT_EQ(StoredHeaderIDs(SheetKind::Calc, year, month).size(), 0u);
    }
}

TEST_F(HostileDataFilesWindowTest, ReadNeverBlocksAndTheListSaysWhichMonthFileItCouldNotListWhole)
{
    for (const HostileCase& c : Cases) {
        if (c.where == Where::YearFolder)
            continue; // the other month's sheets could not be there
        SCOPED_TRACE(c.name);
        PrepareSheets(c);
        if (HasFatalFailure())
            return;
        const Seen before = SeenAt(SheetMonth());
        const Seen linked = SeenAt(outside + "/linked.nmx");

        test::PipeHangGuard guard({SheetMonth()});
        QTest::mouseClick(form->CalculationImage, Qt::LeftButton, {}, form->CalculationImage->rect().center());
        QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
        TDBlistForm* list = form->ListFormShown == 1 ? SheetListWindow : nullptr;
        if (list && january) {
            // The period widened to February by hand: the end month's list.
            list->EndMonCombo->setFocus();
            QTest::keyClick(list->EndMonCombo, Qt::Key_Down);
        }
        if (guard.stop()) {
            ADD_FAILURE() << "the road blocked on a named pipe";
            continue;
        }
        ASSERT_NE(list, nullptr);

        EXPECT_EQ(list->NumFilesLabel->text().toStdString(), std::to_string(2 + c.intactLeft));
        // Typing a filter and taking it back lists again: the notice is not
        // told once more.
        {
            test::PipeHangGuard typing({SheetMonth()});
            list->FilterDataNEdit->setFocus();
            QTest::keyClicks(list->FilterDataNEdit, QStringLiteral("e"));
            QTest::keyClick(list->FilterDataNEdit, Qt::Key_Backspace);
            EXPECT_FALSE(typing.stop()) << "the filter blocked on a named pipe";
        }
        EXPECT_EQ(list->NumFilesLabel->text().toStdString(), std::to_string(2 + c.intactLeft));
        // The list's notice (reading the newest listed sheet may tell of its
        // own: a sheet whose rows were cut off).
        std::vector<std::string> listNotices;
        for (const std::string& m : messages)
            if (m.find("could be listed") != std::string::npos)
                listNotices.push_back(m);
        if (c.listTold) {
            EXPECT_EQ(listNotices.size(), 1u) << "one notice";
            const std::string told = listNotices.empty() ? std::string() : listNotices[0];
            EXPECT_NE(told.find(SheetMonth()), std::string::npos) << told;
            const std::string what = *c.cause ? std::string(c.cause) : std::to_string(c.sheetsLeftOut) + " sheet";
            EXPECT_NE(told.find(what), std::string::npos) << told;
        } else {
            EXPECT_TRUE(messages.empty()) << messages.front();
        }
        // A list only reads.
        EXPECT_EQ(SeenAt(SheetMonth()), before);
        EXPECT_EQ(SeenAt(outside + "/linked.nmx"), linked);
    }
}

TEST_F(HostileDataFilesWindowTest, TheLoadingWindowNeverBlocksAndNamesTheMonthFileOrThePathAtFault)
{
    for (const HostileCase& c : Cases) {
        SCOPED_TRACE(c.name);
        PrepareRecords(c);
        if (HasFatalFailure())
            return;
        const std::string fault = LoadingPath(c.where);
        const Seen before = SeenAt(fault);
        const std::set<std::string> out = EntriesOf(outside);

        int listed = -1;
        std::size_t toldAtShow = 0;
        bool ran = false;
        TMaxLoadingForm::SetResponder([&](TMaxLoadingForm& w) {
            ran = true;
            toldAtShow = messages.size();
            listed = 0;
            for (int row = 1; row < w.ListRowCount() && !w.ListCell(0, row).empty(); ++row)
                ++listed;
            for (auto [edit, text] : {std::pair{w.CylinderDiameterEdit, "300"}, std::pair{w.CylinderLenEdit, "200"},
                                      std::pair{w.BoxHeightEdit, "150"}, std::pair{w.RequiredNumBoxEdit, "20"}}) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QString::fromLatin1(text));
            }
            QTest::mouseClick(w.ExecuteBtn, Qt::LeftButton);
            w.close();
        });
        test::PipeHangGuard guard({LoadingMonth()});
        form->MinSurfaceBtn->click();
        if (guard.stop()) {
            ADD_FAILURE() << "the window blocked on a named pipe";
            continue;
        }
        ASSERT_TRUE(ran);

        if (c.where != Where::YearFolder)
            EXPECT_EQ(listed, 2 + c.intactLeft);
        if (c.listTold) {
            EXPECT_EQ(toldAtShow, 1u) << "one notice as the window opens";
            EXPECT_TRUE(Told(0, LoadingMonth())) << First();
            if (*c.cause)
                EXPECT_TRUE(Told(0, c.cause)) << First();
            else
                EXPECT_TRUE(Told(0, std::to_string(c.recordsLeftOut) + " record")) << First();
        } else {
            EXPECT_EQ(toldAtShow, 0u);
        }
        if (c.saveRefused) {
            EXPECT_EQ(messages.size(), toldAtShow + 1) << "Calculating tells that the save failed";
            EXPECT_TRUE(Told(toldAtShow, fault)) << Last();
            EXPECT_TRUE(Told(toldAtShow, c.cause)) << Last();
            EXPECT_TRUE(Told(toldAtShow, "The result stays on screen: move what stands at that path out of the way"))
                << Last();
            EXPECT_EQ(SeenAt(fault), before);
        } else {
            EXPECT_EQ(messages.size(), toldAtShow);
        }
        if (c.where != Where::YearFolder)
            EXPECT_EQ(ReadLoadingMonthFile(1, "2016", "04").size(), 2u) << "the other month's records are kept";
        EXPECT_EQ(EntriesOf(outside), out);
    }
}

} // namespace
} // namespace numexa

namespace numexa {
namespace {

TEST_F(HostileDataFilesWindowTest, TheFittingSheetPanelNeverBlocksAndNamesTheMonthFileItCouldNotRead)
{
    for (const HostileCase& c : Cases) {
        if (c.where != Where::MonthFile || !*c.cause)
            continue; // the damaged files are the sheet list's rows
        SCOPED_TRACE(c.name);
        Fresh();
        const std::string path = SheetFilePath(SheetKind::FitCurve, year, month);
        ASSERT_TRUE(MakeDirectories(SheetYearFolder(SheetKind::FitCurve, year)).ok);
        ASSERT_TRUE(WriteWholeFile(path, Bytes(8, 0)).ok); // a month whose fit curves were deleted
        ASSERT_TRUE(c.make(path, TFitCurveHeaderRec::Size, outside));
        const Seen before = SeenAt(path);

        test::PipeHangGuard guard({path});
        test::EnterModuleByMenu(form.get(), form->FitRoutineBtn);
        const bool fitting = form->CalcMode == 8;
        if (fitting)
            QTest::mouseClick(form->AccessDBBtn, Qt::LeftButton);
        if (guard.stop()) {
            ADD_FAILURE() << "the road blocked on a named pipe";
            continue;
        }
        ASSERT_TRUE(fitting);
        EXPECT_FALSE(form->AccessDBPanel->isHidden());
        EXPECT_EQ(form->NumFilesLabel->text(), QStringLiteral("0"));
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_TRUE(Told(0, path)) << First();
        EXPECT_TRUE(Told(0, c.cause)) << First();
        EXPECT_TRUE(Told(0, "Not every sheet of the period could be listed")) << First();
        EXPECT_EQ(SeenAt(path), before);
    }
}

} // namespace
} // namespace numexa
