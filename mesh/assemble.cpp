#include "mesh/assemble.h"

#include <algorithm>

#include "model/filenames.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/strformat.h"

namespace vx {
namespace {

void WriteHeader(std::FILE* f, const InputFileRun& run, int precision) {
  // Decimals below 0 would print as many as printf likes: keep at least none.
  const int d3 = std::max(0, precision - 3), d2 = std::max(0, precision - 2);
  std::fputs(" \n", f);
  std::fputs(" &BINP2 LSTINP=2 LSTOUT=0 LSTFRQ=0 LENRUN=0 LPLTYP=0 &END\n", f);
  std::fputs(" &BINP3 LSTGEO=0 LSTNAB=0 LSTWAK=0 LSTCPV=0 &END\n", f);
  std::fputs(" &BINP4 MAXIT=200 SOLRES=0.0005 &END\n", f);
  std::fprintf(f, " &BINP5 NTSTPS=%d DTSTEP=%.*f &END\n", run.steps, d3, run.timeStep);
  std::fprintf(f, " &BINP6 RSYM=%s RGPR=%s RFF=5.0 RCORES=0.05 RCOREW=0.05 &END\n", run.bothSides ? "1.0" : "0.0",
               run.groundPlane ? "1.0" : "0.0");
  std::fprintf(f, " &BINP7 VINF=%.*f VSOUND=13392.0 &END\n", d2, run.speed);
  std::fprintf(f, " &BINP8 ALDEG=%.*f YAWDEG=%.*f PHIDOT=0.0 THEDOT=0.0 PSIDOT=0.0 &END\n", d2, run.alpha, d2,
               run.yaw);
  std::fputs(" &BINP8A PHIMAX=0.0 THEMAX=0.0 PSIMAX=0.0 WRX=0.0 WRY=0.0 WRZ=0.0 &END\n", f);
  std::fputs(" &BINP8B DXMAX=0.0 DYMAX=0.0 DZMAX=0.0 WTX=0.0 WTY=0.0 WTZ=0.0 &END\n", f);
  std::fprintf(f, " &BINP9 CBAR=%.*f SREF=%.*f SSPAN=%.*f RMPX=%.*f RMPY=%.*f RMPZ=%.*f &END\n", d2, run.cbar, d3,
               run.sref, d2, run.sspan, d2, run.momentRef.x, d2, run.momentRef.y, d2, run.momentRef.z);
  std::fputs(" &BINP10 NORSET=0 NBCHGE=0 NCZONE=0 NCZPCH=0 CZDUB=0.0 VREF=0.0 NNROT=0 NPEXC=0 CPWARN=1000.0 &END\n",
             f);
  std::fputs(" &BINP11 NORPCH=0 NORF=0 NORL=0 NOCF=0 NOCL=0 VNORM=0.0 &END\n", f);
  std::fputs(" &BINP11A NROTPCH=0 NROTRF=0 NROTRL=0 NROTCF=0 NROTCL=0 ANGLE=0.0 VX=0.0 VY=0.0 VZ=0.0 &END\n", f);
  std::fputs(" &BINP11B NEXCLPCH=0 &END\n", f);
  std::fputs(" &BINP12 KPAN=0 KSIDE=0 NEWNAB=0 NEWSID=0 &END\n", f);
  std::fputs(" &BINP13 NBLIT=1 &END\n", f);
  std::fputs("\n", f);
  std::fputs(" &ASEM1 ASEMX=0.0 ASEMY=0.0 ASEMZ=0.0 ASCAL=1.0 ATHET=0.0 NODEA=5 &END\n", f);
  std::fputs(" &ASEM2 APXX=0.0 APYY=0.0 APZZ=0.0 AHXX=0.0 AHYY=0.0 AHZZ=0.0 &END\n", f);
  std::fputs(" &COMP1 COMPX=0.0 COMPY=0.0 COMPZ=0.0 CSCAL=1.0 CTHET=0.0 NODEC=5 &END\n", f);
  std::fputs(" &COMP2 CPXX=0.0 CPYY=0.0 CPZZ=0.0 CHXX=0.0 CHYY=0.0 CHZZ=0.0 &END\n", f);
  std::fputs("\n", f);
}

void WriteTrailer(std::FILE* f, double cbar) {
  std::fputs(" &WAKE2 KWPACH=1 KWSIDE=2 KWLINE=0 KWPAN1=0 KWPAN2=0 NODEW=5 INITIAL=1 &END\n", f);
  std::fprintf(f,
               " &SECT1 STX=%.0f STY=0.0 STZ=0.0 SCALE=1.0 ALF=0.0 THETA=0.0 INMODE=-1 TNODS= 3 TNPS= 20 TINTS= 3 "
               "&END\n",
               20.0 * cbar);
  std::fputs("\n", f);
  std::fputs(" &ONSTRM NONSL=0 KPSL=0 &END\n", f);
  std::fputs(" &BLPARAM RN=1000000. VISC=0.02304 NSLBL=0 &END\n", f);
  std::fputs(" &VS1 NVOLR=0 NVOLC=0 &END\n", f);
  std::fputs(" &SLIN1 NSTLIN=0 &END\n", f);
  std::fputs("\n", f);
}

}  // namespace

void WriteWake2(const WakePatchRecord& record, std::FILE* f) {
  std::fprintf(f, " &WAKE2 KWPACH=%d KWSIDE=%d KWLINE=%d KWPAN1=%d KWPAN2=%d NODEW=0 INITIAL=1 &END\n",
               record.kwpach, record.kwside, record.kwline, record.kwpan1, record.kwpan2);
}

int WriteInputFile(const std::vector<std::string>& names, const std::string& fileName, const InputFileRun& run,
                   WakePatchRecord* wake, RowFormat format) {
  std::vector<PatchSource> sources(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) sources[i].path = names[i];
  return WriteInputFile(sources, fileName, run, wake, format);
}

int WriteInputFile(std::vector<PatchSource>& sources, const std::string& fileName, const InputFileRun& run,
                   WakePatchRecord* wake, RowFormat format) {
  if (sources.empty()) {
    ShowMessage("No patches");
    return 0;
  }
  fs::ReplacingFile file(fileName);
  if (!file.IsOpen()) {
    ShowMessage(fs::WithMissingFolder(StrFormat("Unable to open %s", fs::ShownName(fileName).c_str()), fileName));
    return 0;
  }
  WaitCursor wait;
  std::FILE* f = file.Get();
  // Every file is read before any is written, so that TNODS 5 goes on the
  // last patch that is written even when the last files hold none.
  std::vector<std::vector<Patch>> sets(sources.size());
  std::size_t lastWithPatches = sources.size();
  // One busy run over all the files and the writing: Esc, or the
  // application quitting, while one is read or the sections are written
  // stops the whole file, which is not made (an older one stays as it was;
  // the files after a stopped one would otherwise be assembled without it),
  // and the stop is said once.
  BusyScope busy;
  const auto stopped = [&file] {
    file.Discard();
    SayUserAbort();
    return 0;
  };
  for (std::size_t i = 0; i < sources.size(); ++i) {
    bool refused = false;
    if (sources[i].inMemory) sets[i] = std::move(sources[i].patches);
    else ReadPatchFile(sources[i].path, sets[i], &refused);
    if (g_abortRequest) return stopped();
    // A listed file that is refused (its reader said why) would leave its
    // part out of the input file unseen: nothing is made, and an older
    // file of the name stays as it was.
    if (refused) {
      file.Discard();
      return 0;
    }
    if (!sets[i].empty()) lastWithPatches = i;
  }

  WriteHeader(f, run, format.decimals);
  int count = 0;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (sets[i].empty()) continue;
    const bool wingType = run.wakeForPatch1 && i == 0;
    const int written = AppendPatches(f, sets[i], wingType, run.mirror ? 1 : 0, i == lastWithPatches,
                                      PatchForms::Namelist, count + 1, format, true);
    if (written < 0) return stopped();
    count += written;
  }
  std::fprintf(f, " &WAKE1 IDWAK=%d IFLXW=0 ITRFTZ=18 INTRW=1 &END\n", run.wakeForPatch1 ? 1 : 0);
  std::fprintf(f, "     %sWAKE\n", run.wakeForPatch1 ? "PATCH 1 " : "NO ");
  if (wake != nullptr) {
    wake->kwpach = count;
    WriteWake2(*wake, f);
  }
  WriteTrailer(f, run.cbar);
  if (CommitReplacing(file, fileName) == 0) return 0;
  return count;
}

}  // namespace vx
