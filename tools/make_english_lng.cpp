// Build step: writes the English language file from the built-in defaults.
#include "Tessitor_Error.h"
#include "Text_Table.h"
#include "Xml_File.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_english_lng OUTPUT\n");
        return 2;
    }
    try {
        Write_File_Atomic(QString::fromLocal8Bit(argv[1]), English_Language_File());
    } catch (const TTessitor_Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
