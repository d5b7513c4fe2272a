# Bulanık test betiklerinin ortak parçası (calistir.sh ve sabit.sh okur):
# hedefler, tohumları, sözlükleri ve girdi boyu sınırları, hedeflerin
# derlenmesi ve tohumların hazırlanması. Okunduğunda deponun köküne geçer ve
# KOK, BUILD (FUZZ_BUILD_DIR, yoksa build-fuzz) ve JOBS'u (FUZZ_JOBS, yoksa
# çekirdek sayısı; derleme işleri) tanımlar.

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
KOK="$PWD"
BUILD="${FUZZ_BUILD_DIR:-$KOK/build-fuzz}"
JOBS="${FUZZ_JOBS:-$(nproc)}"

# Hedefler (fuzz/):
#   xls_okuma_fuzz        .xls okuyucusu
#   pdf_okuma_fuzz        PDF metin ve tablo okuyucusu (poppler + qpdf; dosyadan)
#   pdf_duzen_fuzz        PDF satır ve tablo kuralları (karakter/kenar listeleri)
#   fernet_fuzz           şifreli veritabanı dosyasının Fernet belirteci
#   surum_denetcisi_fuzz  güncelleme denetiminin cevabı (yerel HTTP sunucusu)
#   kayit_json_fuzz       dağıtım kaydının JSON metni
#   okuyucu_iletisi_fuzz  PDF okuyucu sürecinin iletisi
TUM_HEDEFLER=(xls_okuma_fuzz pdf_okuma_fuzz pdf_duzen_fuzz fernet_fuzz surum_denetcisi_fuzz kayit_json_fuzz
              okuyucu_iletisi_fuzz)
# hedef -> tohum dosyalarının klasörleri (depodaki test dosyaları) ve uzantısı
declare -A TOHUMLAR=(
  [xls_okuma_fuzz]="tests/platform/xls_okuma tests/servisler/liste_tablo_okuyucu"
  [pdf_okuma_fuzz]="tests/platform/pdf_okuma tests/servisler/kadro_okuyucu tests/platform/xls_okuma"
  [surum_denetcisi_fuzz]="fuzz/tohum/surum_denetcisi"
  [kayit_json_fuzz]="fuzz/tohum/kayit_json tests/servisler/yerlesim_kayitlari"
)
declare -A UZANTI=([xls_okuma_fuzz]=xls [pdf_okuma_fuzz]=pdf [surum_denetcisi_fuzz]=txt [kayit_json_fuzz]=json)
declare -A SOZLUK=([pdf_okuma_fuzz]=fuzz/pdf_okuma.dict [surum_denetcisi_fuzz]=fuzz/json.dict
                   [kayit_json_fuzz]=fuzz/json.dict)
# Üretilen girdilerin en büyük boyu (bayt; libFuzzer'ın -max_len'i)
declare -A EN_UZUN=([pdf_okuma_fuzz]=131072 [surum_denetcisi_fuzz]=16384)
VARSAYILAN_EN_UZUN=65536

# hedefleri_sec [hedef ...]: HEDEFLER'i kurar (hedef verilmezse hepsi).
hedefleri_sec() {
  if [ $# -gt 0 ]; then
    HEDEFLER=("$@")
    local h
    for h in "${HEDEFLER[@]}"; do
      [[ " ${TUM_HEDEFLER[*]} " == *" $h "* ]] || { echo "bilinmeyen hedef: $h (${TUM_HEDEFLER[*]})" >&2; exit 2; }
    done
  else
    HEDEFLER=("${TUM_HEDEFLER[@]}")
  fi
}

# HEDEFLER'i (ve PDF tohumlarının üreticisini) clang ile BUILD'de derler.
derle() {
  cmake -S "$KOK" -B "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVALIN_TESTS=OFF -DTOVALIN_BENCH=OFF -DTOVALIN_FUZZ=ON >/dev/null
  local derlenecek=("${HEDEFLER[@]}")
  [[ " ${HEDEFLER[*]} " == *" pdf_okuma_fuzz "* ]] && derlenecek+=(pdf_tohumlari)
  cmake --build "$BUILD" -j "$JOBS" --target "${derlenecek[@]}"
}

# tohumlari_yaz <hedef> <klasör>: hedefin tohumlarını klasöre yazar. Depodaki
# dosyaların adı depodaki yolundan gelir (tests/a/b.xls -> tests_a_b.xls);
# depoda tutulamayanları (testlerin PDF üreticilerinin çıktıları, bağımsız bir
# eşin -python3-cryptography- Fernet belirteçleri) üreticileri yazar. Aynı
# commit'te her çalışmada aynı adlar ve aynı baytlar.
tohumlari_yaz() {
  local hedef="$1" klasor="$2" dosya calisma
  mkdir -p "$klasor"
  if [ -n "${TOHUMLAR[$hedef]:-}" ]; then
    # shellcheck disable=SC2086  # klasör listesi bilerek sözcüklere bölünür
    find ${TOHUMLAR[$hedef]} -maxdepth 2 -type f -name "*.${UZANTI[$hedef]}" -print0 | sort -z |
      while IFS= read -r -d '' dosya; do cp -- "$dosya" "$klasor/${dosya//\//_}"; done
  fi
  case "$hedef" in
    pdf_okuma_fuzz)
      calisma="$(mktemp -d)"
      QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$calisma" TOVALIN_KAYNAK_KOKU="$BUILD" \
        "$BUILD/fuzz/pdf_tohumlari" "$klasor"
      rm -rf "$calisma" ;;
    fernet_fuzz)
      /usr/bin/python3 "$KOK/fuzz/fernet_tohumlari.py" "$klasor" ;;
  esac
}
