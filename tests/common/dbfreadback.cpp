/*
 * Reads a table file back through a short Python script, whose printed JSON ends up in the
 * caller's object.
 */
#include "common/dbfreadback.h"

#include "common/pythonjson.h"

namespace testsupport {

void readDbf(const QString &path, QJsonObject &table)
{
    // Strict decoding turns a byte the encoding lacks into an error; dates become ISO texts
    // because JSON has no date type.
    const char *script = R"(
import json, sys, dbfread
t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')
fields = [{'name': f.name, 'type': f.type, 'length': f.length, 'decimals': f.decimal_count}
          for f in t.fields]
records = [[None if v is None else (v.isoformat() if hasattr(v, 'isoformat') else v)
            for v in r.values()] for r in t]
print(json.dumps({'encoding': t.encoding, 'version': t.header.dbversion,
                  'fields': fields, 'records': records}))
)";
    runPythonReader(script, path, table);
}

} // namespace testsupport
