#pragma once
// The main window over an empty data root under the test home, with the
// message boxes answered and their texts kept.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "sheets/SheetPaths.h"
#include "support/MainWindowTest.h"

namespace numexa::test {

template <class Base>
class SheetNoticeTest : public Base {
protected:
    void SetUp() override
    {
        std::error_code ec;
        std::filesystem::remove_all(SheetDataRoot(), ec);
        CreateSheetDataRoot();
        previous = SetMessageResponder([this](const MessageRequest& r) {
            notices.push_back(r.text.toStdString());
            return MessageAnswer::Ok;
        });
        Base::SetUp();
    }
    void TearDown() override
    {
        Base::TearDown();
        SetMessageResponder(previous);
    }

    MessageResponder previous;
    std::vector<std::string> notices;
};

} // namespace numexa::test
