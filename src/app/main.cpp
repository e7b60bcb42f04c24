// Numexa: the program's entry. No command line is read.

#include "app/Application.h"
#include "app/MainForm.h"
#include "dialogs/InputDateTimeForm.h"

int main(int argc, char** argv)
{
    NumexaApplication app(argc, argv);
    TMainForm mainForm;
    CreateInputDateTimeForm();
    mainForm.show();
    app.exec();
    return 0;
}
