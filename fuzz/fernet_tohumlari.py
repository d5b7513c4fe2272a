#!/usr/bin/python3
"""Fernet hedefinin tohumları: bağımsız bir eşin (python3-cryptography)
bilinen anahtarlarla ürettiği belirteçler, fernet_fuzz'ın dört kipinde.

    /usr/bin/python3 fuzz/fernet_tohumlari.py <klasör>
"""
import base64
import os
import sys

from cryptography.fernet import Fernet
from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

SABIT_ANAHTAR = b"ZmVybmV0LWZ1enotc2luYW1hLWFuYWh0YXJpLTMyYnk="   # fernet_fuzz.cpp ile aynı
HAM_ANAHTAR = bytes(range(32))
ZAMAN = 1700000000
IV = bytes(range(16, 32))
ICERIKLER = [b"", b"a", b"SQLite format 3\x00" + bytes(20), bytes(16), bytes(17), "Öğrenci Ş İ ğ".encode() * 9]


def yaz(klasor, ad, veri):
    with open(os.path.join(klasor, ad), "wb") as f:
        f.write(veri)


def main():
    klasor = sys.argv[1]
    os.makedirs(klasor, exist_ok=True)
    sabit = Fernet(SABIT_ANAHTAR)
    ham_metin = base64.urlsafe_b64encode(HAM_ANAHTAR)
    ham = Fernet(ham_metin)
    for i, icerik in enumerate(ICERIKLER):
        belirtec = sabit.encrypt_at_time(icerik, ZAMAN)
        yaz(klasor, f"k0_{i}", b"\x00" + belirtec)
        yaz(klasor, f"k1_{i}", b"\x01" + ham_metin + b"\n" + ham.encrypt_at_time(icerik, ZAMAN))
        # Etiketsiz ham gövde: sürüm, zaman, IV, şifreli metin (etiketi hedef ekler).
        dolgu = padding.PKCS7(128).padder()
        duz = dolgu.update(icerik) + dolgu.finalize()
        sifreleyici = Cipher(algorithms.AES(HAM_ANAHTAR[16:]), modes.CBC(IV)).encryptor()
        sifreli = sifreleyici.update(duz) + sifreleyici.finalize()
        yaz(klasor, f"k2_{i}", b"\x02" + HAM_ANAHTAR + b"\x80" + ZAMAN.to_bytes(8, "big") + IV + sifreli)
        yaz(klasor, f"k3_{i}", b"\x03" + HAM_ANAHTAR + icerik)
    # Satırlara bölünmüş ve dolgusu kesilmiş belirteçler (Base64 boşluk ve dolgu yolları).
    belirtec = sabit.encrypt_at_time(b"satir satir", ZAMAN)
    yaz(klasor, "k0_satirli", b"\x00" + b"\n".join(belirtec[i:i + 19] for i in range(0, len(belirtec), 19)) + b"\n")
    yaz(klasor, "k0_dolgusuz", b"\x00" + belirtec.rstrip(b"="))


if __name__ == "__main__":
    main()
