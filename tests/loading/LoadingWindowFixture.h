#pragma once
// The loading window opened from the real main window: each test starts
// without stored loading records, the record IDs come from the test's clock,
// and the message boxes are answered with their texts kept.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "loading/LoadingRecords.h"
#include "loading/MaxLoadingForm.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

namespace numexa::test {

template <class Base>
class LoadingWindowFixture : public Base {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(NativePath(std::string(LoadingRootPath)), ec);
        previousClock_ = TMaxLoadingForm::SetLoadingClock([this] { return now; });
        previousMessages_ = SetMessageResponder([this](const MessageRequest& r) {
            notices.push_back(r.text.toStdString());
            return MessageAnswer::Ok;
        });
        Base::SetUp();
    }
    void TearDown() override
    {
        TMaxLoadingForm::SetResponder({});
        TMaxLoadingForm::SetLoadingClock(previousClock_);
        SetMessageResponder(previousMessages_);
        Base::TearDown();
    }

    // Opens the window in a mode (1 from the main menu's button, else as
    // the other main-menu choice does) and runs `body` while it is shown;
    // closing it writes the edited texts back, as the close button does.
    void Open(int mode, const std::function<void(TMaxLoadingForm&)>& body)
    {
        bool ran = false;
        TMaxLoadingForm::SetResponder([&](TMaxLoadingForm& w) {
            ran = true;
            QApplication::setActiveWindow(&w);
            body(w);
            w.close();
        });
        if (mode == 1)
            this->form->MinSurfaceBtn->click();
        else
            this->form->MaxLoadingBtnClick();
        EXPECT_TRUE(ran);
    }
    void Open(const std::function<void(TMaxLoadingForm&)>& body) { Open(1, body); }

    // Replaces the field's text key by key.
    static void TypeInto(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    SheetDateTime now{2026, 12, 27, 3, 0, 0};
    std::vector<std::string> notices;

private:
    TMaxLoadingForm::LoadingClock previousClock_;
    MessageResponder previousMessages_;
};

} // namespace numexa::test
