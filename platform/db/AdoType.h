// The ADO data type codes that fields report and the field readers switch on, apart
// from the recordset: the layer's conversions and catalogue use them without the
// connection's class.
#pragma once

namespace ravo::db {

enum AdoType : int {
    adEmpty = 0, adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adDate = 7,
    adBoolean = 11, adTinyInt = 16, adUnsignedTinyInt = 17, adBigInt = 20, adChar = 129, adWChar = 130,
    adNumeric = 131, adDBDate = 133, adDBTimeStamp = 135, adVarChar = 200, adLongVarChar = 201,
    adVarWChar = 202, adLongVarWChar = 203
};

} // namespace ravo::db
