#pragma once
// The date-time dialog, created once at start-up and kept for the whole run.

class TInputDateTimeForm;
extern TInputDateTimeForm* InputDateTimeForm;

// Creates the one date-time dialog. The dialog comes with the date-time input;
// until then there is nothing to create and the pointer stays empty.
void CreateInputDateTimeForm();
