// One language-text lookup: the reader checks the file's identity at every call and reads the file
// again only when it changed.
#include <benchmark/benchmark.h>

#include "multilang_ini.h"

namespace {

void LookUp(benchmark::State& state, const char* key, bool expand) {
    CMultiLangIni reader;
    reader.LoadLangFile(DURNELL_SOURCE_DIR "/res/language/eng_lang_calculator.ini");
    for (auto _ : state) benchmark::DoNotOptimize(reader.GetLangText(kLangSection, key, expand));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(LookUp, first_key, "CALCUL_COMMON_COMBO_NTSC", false);
BENCHMARK_CAPTURE(LookUp, last_key, "CALCUL_MSG_INPUT_CAPACITYSIZE", false);
BENCHMARK_CAPTURE(LookUp, header_with_escapes, "CALCUL_LIST_HEADER_ROW6", true);
BENCHMARK_CAPTURE(LookUp, missing_key, "CALCUL_NO_SUCH_KEY", false);

}  // namespace

BENCHMARK_MAIN();
