# Örnek projeyi DURUM ile yapılandırır: BEKLENEN boşsa yapılandırma
# başarmalı; değilse başarısız olmalı ve çıktıda BEKLENEN (düzenli ifade) geçmeli.
#   cmake -DKOK=<kaynak kökü> -DCALISMA=<geçici klasör> -DDURUM=<durum> [-DBEKLENEN=<ifade>] -P calistir.cmake
file(REMOVE_RECURSE "${CALISMA}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${KOK}/tests/cmake/katman_denetimi/ornek" -B "${CALISMA}"
          -DTOVALIN_KOK=${KOK} -DDURUM=${DURUM}
  RESULT_VARIABLE kod OUTPUT_VARIABLE cikti ERROR_VARIABLE cikti)
file(REMOVE_RECURSE "${CALISMA}")
if(NOT BEKLENEN)
  if(NOT kod EQUAL 0)
    message(FATAL_ERROR "'${DURUM}' temiz olmaliydi, yapilandirma basarisiz:\n${cikti}")
  endif()
  return()
endif()
if(kod EQUAL 0)
  message(FATAL_ERROR "'${DURUM}' kurali bozuyor, yapilandirma yine de basardi:\n${cikti}")
endif()
string(REGEX REPLACE "[\n ]+" " " tek_satir "${cikti}")
if(NOT tek_satir MATCHES "${BEKLENEN}")
  message(FATAL_ERROR "'${DURUM}' beklenen ileti yok (${BEKLENEN}):\n${cikti}")
endif()
message(STATUS "${DURUM}: beklendigi gibi basarisiz")
