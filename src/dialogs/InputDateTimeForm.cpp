#include "dialogs/InputDateTimeForm.h"

void CreateInputDateTimeForm() {}
