// The IES fields of the photometric record, listed once in record order (the table is in
// ies_record.cpp): the empty state, the read of the thirteen numbers, Save, Load and Clone all
// run over it, so that a field cannot be added to some of them and forgotten in another.
#pragma once

#include "ies_parser.h"
#include "photometry_record.h"

// Where a file gives a field.
enum class IesFieldSource {
    Header,              // the first line
    Tilt,                // the tilt line and block
    Number,              // one of the thirteen numbers after the tilt block
    NumberAfterReserved, // the number after the one the format reserves for future use
};

struct IES_Parser::Field : RecordField<IES_Parser> {
    IesFieldSource source;
};
