// Ethernet_Update, the stand-in for the device updater.
//
// Reads the job "Ethernet_Update.xml" from its own folder, checks it as the
// real updater would need it, and prints what it would transfer. It sends
// nothing to the device: the transfer protocol belongs to the device's maker.
// Exit status 0 for a sound job; 1 with a message on stderr otherwise.

#include "Ethernet_Update_Job.h"
#include "Tessitor_Error.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = Update_Job_Path(QCoreApplication::applicationDirPath());
    try {
        const TUpdate_Job job = Read_Update_Job(path);
        std::printf("Ethernet_Update (stand-in): job %s\n", qPrintable(QDir::toNativeSeparators(path)));
        std::printf("device %s, protection %s, %d operation(s); nothing is sent\n", qPrintable(job.IP_Address),
                    qPrintable(job.Protection), static_cast<int>(job.Operations.size()));
        for (const TUpdate_Operation& op : job.Operations)
            std::printf("  %s  %lld bytes  at %s%s%s\n", qPrintable(op.File_Name), static_cast<long long>(op.File_Size),
                        qPrintable(op.Start_Address_Text), op.Read_Back ? "  read back" : "",
                        op.Go_To_App_After ? "  then start application" : "");
        std::fflush(stdout);
        return 0;
    } catch (const TTessitor_Error& e) {
        std::fprintf(stderr, "Ethernet_Update: %s\n", qPrintable(e.message()));
        return 1;
    }
}
