#!/usr/bin/env bash
# Bulanık testin sabit turu (./test.sh'ın bulanık test adımı): dışarıdan gelen
# verileri okuyan kodun libFuzzer hedeflerini clang ile ayrı bir derleme
# klasöründe (AddressSanitizer + UndefinedBehaviorSanitizer; calistir.sh ile
# aynı klasör) derler ve her birine sabit bir girdi kümesini bir kez okutur:
# aynı commit'te her çalışmada aynı girdiler, aynı sırayla, aynı süreçlerde.
# Sonuç şansa değil koda bağlıdır; önceki çalışmalardan kalan hiçbir şey
# okunmaz (her şey yeni bir geçici klasörde).
#
# Girdiler (ayrıntı: sabit_tur.py): önce regresyon kümesi (fuzz/regresyon/<hedef>/,
# bulanık testin bulduğu her girdi), sonra tohumlar (depodaki test dosyaları
# ve üretilen tohumlar: ortak.sh), sonra her tohumdan sabit tohumlu bir
# değiştiricinin türettiği ADET girdi. Her hedef için girdi sayısı ve
# özeti (sha256) yazılır: iki çalışma göz kararı karşılaştırılabilir. Bulguda
# (çökme, bellek hatası, tanımsız davranış, bellek taşması, sınırını aşan
# süreç: aşağıda) çıkış kodu 1'dir; girdinin (girdiye bağlanamayan bulguda
# sürecin girdilerinin) ve günlüğün yolu yazılır, geçici klasör silinmez. Son
# satır "fuzz: N passed, N failed"dir (hedefler).
#
#   scripts/fuzz/sabit.sh [hedef ...]        # hedef verilmezse hepsi
#
# Açık uçlu (kapsama yönlendirmeli, süreli) bulanık test: calistir.sh.
set -euo pipefail

# shellcheck source=scripts/fuzz/ortak.sh
source "$(dirname "$0")/ortak.sh"
hedefleri_sec "$@"

# Her libFuzzer sürecinin sınırları; aşan süreç bulgudur (o an çalışan girdi,
# yoksa -hedef kurulurken ya da çıkışta takıldıysa- sürecin girdileri yazılır).
# Karar işlemci zamanına bağlıdır: burada bir süreç ~10 s işlemci harcar, en
# yavaş girdi ~1 s; işlemci zamanı makine ne kadar meşgul olursa olsun
# değişmez. Duvar saati sınırları yalnız işlemci harcamadan takılana (uyuyan,
# kilitlenen) karşı emniyettir ve yüklü, iki çekirdekli bir makinede sağlam bir
# sürecin sürdüğünün çok üstündedir.
ISLEMCI_SINIRI=300   # süreç başına işlemci zamanı (s; RLIMIT_CPU)
ZAMAN_ASIMI=600      # girdi başına duvar saati (s; libFuzzer -timeout)
DUVAR_SINIRI=1800    # süreç başına duvar saati (s)
# hedef -> tohum başına değişmiş girdi (tohumu olmayan hedefte rastgele girdi
# sayısı) ve süreç başına girdi (bir süreç burada ~10 s sürer; süreçler
# çekirdek sayısı kadar aynı anda çalışır). Burada (8 çekirdek) bütün adım ~90 s.
declare -A ADET=([xls_okuma_fuzz]=500 [pdf_okuma_fuzz]=80 [pdf_duzen_fuzz]=5000 [fernet_fuzz]=200
                 [surum_denetcisi_fuzz]=160 [kayit_json_fuzz]=1000 [okuyucu_iletisi_fuzz]=12000)
declare -A SUREC_GIRDISI=([xls_okuma_fuzz]=3000 [pdf_okuma_fuzz]=200 [pdf_duzen_fuzz]=1000 [fernet_fuzz]=1200
                          [surum_denetcisi_fuzz]=200 [kayit_json_fuzz]=2000 [okuyucu_iletisi_fuzz]=5000)

derle

CALISMA="$(mktemp -d "${TMPDIR:-/tmp}/tovalin_fuzz_sabit.XXXXXX")"
sil=1
trap '[ "$sil" = 0 ] || rm -rf "$CALISMA"' EXIT
bilgi=()
for h in "${HEDEFLER[@]}"; do
  tohumlari_yaz "$h" "$CALISMA/$h/tohum"
  bilgi+=(--hedef "$h" "${EN_UZUN[$h]:-$VARSAYILAN_EN_UZUN}" "${ADET[$h]}" "${SUREC_GIRDISI[$h]}" "${SOZLUK[$h]:--}")
done
if ! /usr/bin/python3 "$KOK/scripts/fuzz/sabit_tur.py" --programlar "$BUILD/fuzz" --calisma "$CALISMA" \
    --zaman-asimi "$ZAMAN_ASIMI" --islemci-siniri "$ISLEMCI_SINIRI" --duvar-siniri "$DUVAR_SINIRI" \
    --is "$(nproc)" "${bilgi[@]}"; then
  sil=0
  echo "çalışma klasörü (bulgular ve günlükler) silinmedi: $CALISMA" >&2
  exit 1
fi
