#!/usr/bin/env python3
"""A stand-in for the player service, for tests on the loopback only.

It answers the client's HTTP requests (absolute-form GET, and POST with a
form body), decodes the 6-bit transport text of "b=", splits it at "|" and
replies from a small in-memory store. Every reply carries "Content-Length:"
followed by a further header line.

Switches (each may be given more than once):
  --refuse ID[:CODE]   answer request ID with failure CODE (default 47)
  --silent ID          read request ID and never answer it
  --close-early ID     close the connection without answering request ID
  --split ID           send the reply to request ID in two parts, 0.2 s apart
  --hold ID:FILE       answer request ID only once FILE exists (a mark the test
                       makes when the client has shown what it shows meanwhile);
                       after HOLD_LIMIT seconds without it, close unanswered
  --envelope ID:KIND|N answer request ID under the envelope KIND|N ("f|16")
  --garbage ID         answer request ID with bytes that are no reply at all
  --cut ID             announce the whole reply to request ID, send half and close
  --stall ID           send half the reply to request ID, then nothing, holding on
  --status ID:CODE     answer request ID with the HTTP error CODE and its page
  --store FILE         a JSON object whose keys replace those of the store
  --log FILE           append each decoded request text as one line
  --replied FILE       append each request's ID as one line once its reply is sent
  --ready FILE         written once the server listens
  --host ADDRESS       a loopback address to listen on (127.0.0.1)
"""

import argparse
import base64
import json
import os
import socket
import struct
import sys
import threading
import time
import zlib

ALPHABET = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"
# How long a held reply waits for its mark, in seconds of real time: a test
# whose mark never comes fails on the client's side, named there.
HOLD_LIMIT = 120


def decode6(text):
    """The transport text back to bytes: 6 bits a letter, least significant first."""
    bits = 0
    pending = 0
    out = bytearray()
    for letter in text:
        value = ALPHABET.index(letter)
        bits |= value << pending
        pending += 6
        if pending >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            pending -= 8
    return bytes(out)


def png(width, height, rgb):
    """A small solid-colour PNG."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def b64png(rgb, size=8):
    return base64.b64encode(png(size, size, rgb)).decode()


# The service's data. Later screens' tests read and extend it.
STORE = {
    "accounts": {
        "bob": {"uid": "77", "password": "pw", "number": "1001", "email": "bob@example.com", "country": "DE",
                "avatar": "s12", "avatar_time": "10:20", "reputation": 3.5, "first": "Bob", "last": "Builder",
                "sex": 1, "birthday": "1990-01-01", "online": 3600, "trophies": 5},
        "alice": {"uid": "78", "password": "secret", "number": "1002", "email": "alice@example.com",
                  "country": "FR", "avatar": "4", "avatar_time": "0", "reputation": 5, "first": "Alice",
                  "last": "Liddell", "sex": 0, "birthday": "1992-02-02", "online": 60, "trophies": 9},
    },
    "time_stamp": 900,
    # Counts by user id that differ from what the lists hold: the friend count
    # (73), and the message counts (74) as six rows of three.
    "friend_counts": {},
    "message_counts": {},
    # number^name^country^reputation,bad,good^score^state^game^trophies^language^avatar^avatar time
    "friends": {
        "77": [["1002", "alice", "FR", "4.5,1,9", "120", "1", "Vuz", "9", "FR", "s5", "1:2"],
               ["1003", "carol", "JP", "2.0,3,4", "30", "0", "", "2", "JP", "7", "0"]],
    },
    # id^type^title^sender^sender number^time^read
    "inbox": {"77": [["11", "2", "aGk=", "alice", "1002", "2010-01-02 03:04:05", "0"],
                     ["12", "4", "eW8=", "carol", "1003", "2010-01-03 03:04:05", "1"]]},
    # id^title^receiver number^receiver^time^read
    "sent": {"77": [["21", "b2s=", "1002", "alice", "2010-01-04 03:04:05", "1"]]},
    "bodies": {"11": "aGVsbG8=", "12": "eW8geW8=", "21": "b2sh"},
    # product id^name^trophies
    "games": [["1", "Vuz", "5"], ["2", "Other", "1"]],
    # id^name^description^value^text
    "trophies": [["1", "First", "Finish a level", "10", "well done"], ["2", "Second", "Beat a boss", "20", "yes"],
                 ["5", "Third", "Win a race", "30", "fast"]],
    # id^update time^state
    "avatar_list": [["1", "0", "0"], ["s12", "10:20", "1"], ["3", "0", "0"]],
    "avatar_png": b64png((200, 40, 40), 64),
    # Pictures of avatars that do not look like the rest, by avatar id.
    "avatar_pngs": {"3": b64png((40, 160, 200), 64), "5": b64png((220, 180, 40), 64),
                    "6": b64png((150, 60, 190), 64), "s2": b64png((60, 190, 90), 64)},
    "icon_png": b64png((40, 200, 40)),
    # Game lists by player name (anyone else has "games"): carol has both of
    # bob's games, at other positions, and one of her own.
    "user_games": {"carol": [["3", "Puzzle", "0"], ["2", "Other", "4"], ["1", "Vuz", "2"]]},
    # Full trophy lists by product id; other games list "trophies".
    "game_trophies": {"2": [["7", "Gold", "Collect the gold", "50", "g"], ["8", "Silver", "Find the silver", "25", "s"],
                            ["9", "Bronze", "Touch the bronze", "5", "b"]]},
    # The ids of the trophies a player won, by name and product id; anyone
    # else has won the whole list.
    "won_trophies": {"bob": {"1": ["1", "5"], "2": ["7"]}, "carol": {"1": ["2", "5"], "2": []}},
    # Icons by product id (90, as "X|<picture>|Y|<short>") and trophy id (84).
    "game_icons": {"1": b64png((230, 120, 30), 57), "2": b64png((40, 90, 220), 57), "3": b64png((200, 60, 160), 57),
                   "4": b64png((60, 180, 120), 57), "5": b64png((220, 220, 80), 57), "6": b64png((150, 80, 40), 57)},
    "trophy_icons": {"1": b64png((250, 210, 40), 48), "2": b64png((120, 220, 240), 48), "5": b64png((240, 80, 60), 48),
                     "7": b64png((255, 200, 0), 48), "8": b64png((190, 190, 200), 48),
                     "9": b64png((170, 100, 40), 48)},
    "terms": "Play nicely.",
    # The sign-in's "gct"; null leaves it out of the sign-in reply.
    "terms_version": "3",
    "attention": "Welcome back",
    "advert": ("<rss><item><title>Vuz</title><description>Play the new levels</description>"
               "<link>http://127.0.0.1/</link><fileType>png</fileType><attachment_id>7</attachment_id>"
               "<fileSize>120</fileSize><width>64</width><height>32</height><times>3</times></item></rss>"),
}


def fields(text):
    """The request's key/value pairs after "f|id|"."""
    tokens = text.split("|")
    if tokens and tokens[-1] == "":
        tokens.pop()
    pairs = {}
    for i in range(0, len(tokens) - 1, 2):
        pairs[tokens[i]] = tokens[i + 1]
    return tokens, pairs


def account_by_uid(uid):
    for name, account in STORE["accounts"].items():
        if account["uid"] == uid:
            return account.get("renamed", name), account
    return None, None


def profile(name, account):
    values = [account["number"], name, account["email"], account.get("email_flag", "1"), account["country"], account["avatar"],
              account["avatar_time"], str(account["reputation"]), account["first"], account["last"],
              str(account["sex"]), account["birthday"], str(account["online"]), str(account["trophies"])]
    return "|".join(x for value in values for x in ("x", value))


def about(pairs, body):
    """Replies about another user begin with "n" and the name."""
    if "n" in pairs:
        return "n|" + pairs["n"] + "|" + body
    return body


def answer(request_id, pairs):
    """The reply body's data after "s|", or an error code as ("e", code)."""
    uid = pairs.get("u", "")
    name, account = account_by_uid(uid)
    if request_id == 15:
        account = STORE["accounts"].get(pairs.get("u"))
        if not account or account["password"] != pairs.get("p"):
            return ("e", 42)
        reply = "u|%s|t|%d" % (account["uid"], STORE["time_stamp"])
        if STORE["terms_version"] is not None:
            reply += "|gct|" + STORE["terms_version"]
        return reply + "|un|" + account["number"]
    if request_id == 16:
        STORE["time_stamp"] += 1
        return "x|%d" % STORE["time_stamp"]
    if request_id == 11:
        if pairs.get("u") in STORE["accounts"]:
            return ("e", 48, "u|" + pairs["u"] + "2")
        return ""
    if request_id == 61:
        friends = STORE["friends"].get(uid, [])
        return "|".join(["x", str(len(friends)), "x"] + ["^".join(f) for f in friends])
    if request_id == 73:
        return str(STORE["friend_counts"].get(uid, len(STORE["friends"].get(uid, []))))
    if request_id in (74, 91):
        if uid in STORE["message_counts"]:
            return "|".join("x^" + "^".join(row) for row in STORE["message_counts"][uid])
        return "|".join("x^%d^%d^%d" % (row, row + 1, row + 2) for row in range(6))
    if request_id == 75:
        inbox = STORE["inbox"].get(uid, [])
        return "|".join(["x", str(len(inbox)), "x"] + ["^".join(h) for h in inbox])
    if request_id == 92:
        sent = STORE["sent"].get(uid, [])
        return "|".join(["x", str(len(sent)), "x"] + ["^".join(h) for h in sent])
    if request_id in (76, 93):
        return STORE["bodies"].get(pairs.get("m"), "")
    if request_id == 63:
        games = STORE["user_games"].get(pairs.get("n") or name, STORE["games"])
        return about(pairs, "|".join("^".join(g) for g in games))
    if request_id == 64:
        return about(pairs, "t|2|a|" + "^".join(STORE["games"][0]))
    if request_id == 67:
        # Bad and good votes: an account's own counts, else 1 and 9.
        bad, good = account.get("votes", [1, 9]) if account else (1, 9)
        return about(pairs, "%s,%d,%d" % (account["reputation"] if account else 0, bad, good))
    if request_id in (69, 79):
        return about(pairs, "42")
    if request_id == 70:
        other = STORE["accounts"].get(pairs.get("n")) if "n" in pairs else account
        if not other:
            return ("e", 44)
        return about(pairs, "x|%s|x|%s" % (other["avatar"], other["avatar_time"]))
    if request_id == 81:
        if "n" in pairs:
            other = STORE["accounts"].get(pairs["n"])
            if not other:
                return ("e", 44)
            return about(pairs, profile(pairs["n"], other))
        if not account:
            return ("e", 43)
        return profile(name, account)
    if request_id == 84:
        return STORE["trophy_icons"].get(pairs.get("t"), STORE["icon_png"])
    if request_id in (86, 87):
        trophies = STORE["game_trophies"].get(pairs.get("p"), STORE["trophies"])
        won = STORE["won_trophies"].get(pairs.get("n") or name or "", {}).get(pairs.get("p"))
        if request_id == 87 and won is not None:
            trophies = [t for t in trophies if t[0] in won]
        return "|".join("^".join(t) for t in trophies)
    if request_id == 88:
        return STORE["advert"]
    if request_id == 90:
        if pairs.get("p") in STORE["game_icons"]:
            return "x|%s|x|png" % STORE["game_icons"][pairs["p"]]
        return "x|%s|x|png|x|1" % STORE["icon_png"]
    if request_id == 98:
        return "x|%s|x|%s" % (STORE["terms"], STORE["terms_version"] or "")
    if request_id == 99:
        return STORE["attention"]
    if request_id == 101:
        # One character before the picture; some avatars have one of their own.
        return "|" + STORE["avatar_pngs"].get(pairs.get("d"), STORE["avatar_png"])
    if request_id == 103:
        return "|".join("^".join(a) for a in STORE["avatar_list"])
    if request_id == 14:
        # A name change moves the account to its new name.
        old = STORE["accounts"].get(pairs.get("u"))
        new_name = pairs.get("nu", "")
        if not old or old["password"] != pairs.get("p"):
            return ("e", 49)
        if new_name in STORE["accounts"]:
            return ("e", 48)
        # The old name still signs in; the profile tells the new one.
        STORE["accounts"][new_name] = old
        old["renamed"] = new_name
        return ""
    if request_id == 50:
        changed = STORE["accounts"].get(pairs.get("u"))
        if changed and changed["password"] != pairs.get("p"):
            return ("e", 49)
        if changed:
            changed["password"] = pairs.get("np", "")
        return ""
    if request_id == 82 and account:
        for key, field in (("email", "email"), ("email_flag", "email_flag"), ("country", "country")):
            if key in pairs:
                account[field] = pairs[key]
        return ""
    if request_id == 71 and account and not pairs.get("d", "").startswith('"'):
        account["avatar"] = pairs.get("d", "")
        account["avatar_time"] = next((a[1] for a in STORE["avatar_list"] if a[0] == account["avatar"]), "0")
        return ""
    if request_id == 102:
        STORE["avatar_list"] = [a for a in STORE["avatar_list"] if a[0] != pairs.get("d")]
        return ""
    if request_id in (14, 17, 50, 51, 52, 53, 54, 57, 58, 59, 60, 62, 65, 66, 68, 71, 72, 77, 78, 80, 82, 83, 85,
                      89, 94, 102):
        return ""
    return ("e", 99)


class Server:
    def __init__(self, options):
        self.options = options
        self.refuse = {}
        for item in options.refuse:
            request_id, _, code = item.partition(":")
            self.refuse[int(request_id)] = int(code or 47)
        self.silent = set(int(x) for x in options.silent)
        self.close_early = set(int(x) for x in options.close_early)
        self.split = set(int(x) for x in options.split)
        self.garbage = set(int(x) for x in options.garbage)
        self.cut = set(int(x) for x in options.cut)
        self.stall = set(int(x) for x in options.stall)
        self.status = {}
        for item in options.status:
            request_id, _, code = item.partition(":")
            self.status[int(request_id)] = int(code or 500)
        self.hold = {}
        for item in options.hold:
            request_id, _, mark = item.partition(":")
            self.hold[int(request_id)] = mark
        self.envelope = {}
        for item in options.envelope:
            request_id, _, envelope = item.partition(":")
            self.envelope[int(request_id)] = envelope
        if options.store:
            with open(options.store, encoding="utf-8") as source:
                STORE.update(json.load(source))
        self.log_lock = threading.Lock()

    def log(self, text):
        if not self.options.log:
            return
        with self.log_lock, open(self.options.log, "a", encoding="utf-8", errors="replace") as out:
            out.write(text + "\n")

    def read_request(self, conn):
        data = b""
        while b"\r\n\r\n" not in data:
            part = conn.recv(4096)
            if not part:
                return None, None
            data += part
        header, _, body = data.partition(b"\r\n\r\n")
        lines = header.decode("latin-1").split("\r\n")
        length = 0
        for line in lines[1:]:
            key, _, value = line.partition(":")
            if key.strip().lower() == "content-length":
                length = int(value.strip())
        while len(body) < length:
            part = conn.recv(4096)
            if not part:
                break
            body += part
        return lines[0], body.decode("latin-1")

    @staticmethod
    def query_of(request_line, body):
        method, target, _ = request_line.split(" ", 2)
        query = body if method == "POST" else target.partition("?")[2]
        params = {}
        for item in query.split("&"):
            key, _, value = item.partition("=")
            params[key] = value
        return method, params

    def handle(self, conn):
        with conn:
            request_line, body = self.read_request(conn)
            if request_line is None:
                return
            method, params = self.query_of(request_line, body)
            text = decode6(params.get("b", "")).decode("utf-8", errors="replace")
            self.log("%s %s v=%s" % (method, text, params.get("v", "")))
            tokens, pairs = fields(text)
            request_id = int(tokens[1]) if len(tokens) > 1 and tokens[1].isdigit() else -1
            if request_id in self.silent:
                self.hold_open(conn)
                return
            if request_id in self.garbage:
                self.send(conn, b"\x7f\xfe<?garbage \x01\x02 no reply|r|s|", False)
                return
            if request_id in self.status:
                self.send_status(conn, self.status[request_id])
                return
            if request_id in self.close_early:
                return
            if request_id in self.hold and not self.wait_for(self.hold[request_id]):
                return
            if request_id in self.refuse:
                reply = "f|%d|r|e|%d" % (request_id, self.refuse[request_id])
            else:
                result = answer(request_id, pairs)
                if isinstance(result, tuple):
                    reply = "f|%d|r|e|%d" % (request_id, result[1])
                    if len(result) > 2:
                        reply += "|" + result[2]
                else:
                    reply = "f|%d|r|s|%s" % (request_id, result) if result else "f|%d|r|s" % request_id
            if request_id in self.envelope:
                reply = self.envelope[request_id] + reply[reply.index("|r|"):]
            if request_id in self.cut or request_id in self.stall:
                self.send_half(conn, reply.encode("utf-8"), request_id in self.stall)
                return
            self.send(conn, reply.encode("utf-8"), request_id in self.split)
            if self.options.replied:
                with self.log_lock, open(self.options.replied, "a") as out:
                    out.write("%d\n" % request_id)

    @staticmethod
    def hold_open(conn):
        """Holds the connection open until the client gives up, or for 30 s of
        real time at most."""
        conn.settimeout(30)
        try:
            while conn.recv(4096):
                pass
        except OSError:
            pass

    def send_half(self, conn, body, stall):
        """The whole reply announced, half of it sent; then closed, or held silent."""
        header = ("HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n"
                  "Content-Type: text/plain\r\n\r\n" % len(body)).encode()
        try:
            conn.sendall(header + body[:len(body) // 2])
        except OSError:
            return
        if stall:
            self.hold_open(conn)

    @staticmethod
    def send_status(conn, code):
        page = ("<html><body><h1>%d Service Unavailable</h1></body></html>" % code).encode()
        head = ("HTTP/1.1 %d Service Unavailable\r\nContent-Length: %d\r\nConnection: close\r\n"
                "Content-Type: text/html\r\n\r\n" % (code, len(page))).encode()
        try:
            conn.sendall(head + page)
        except OSError:
            pass

    @staticmethod
    def wait_for(mark):
        """True once the file exists; False after HOLD_LIMIT seconds."""
        deadline = time.monotonic() + HOLD_LIMIT
        while not os.path.exists(mark):
            if time.monotonic() > deadline:
                return False
            # How often it looks.
            time.sleep(0.01)
        return True

    @staticmethod
    def send(conn, body, split):
        header = ("HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n"
                  "Content-Type: text/plain\r\n\r\n" % len(body)).encode()
        whole = header + body
        try:
            if split:
                cut = len(header) + len(body) // 2
                conn.sendall(whole[:cut])
                # The service's own pace: the second part comes later.
                time.sleep(0.2)
                conn.sendall(whole[cut:])
            else:
                conn.sendall(whole)
        except OSError:
            pass

    def serve(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((self.options.host, self.options.port))
        listener.listen(16)
        if self.options.ready:
            with open(self.options.ready, "w") as out:
                out.write("ready\n")
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=self.handle, args=(conn,), daemon=True).start()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=80)
    # Another loopback address lets a test run beside one that holds 127.0.0.1.
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--silent", action="append", default=[])
    parser.add_argument("--close-early", action="append", default=[])
    parser.add_argument("--split", action="append", default=[])
    parser.add_argument("--hold", action="append", default=[])
    parser.add_argument("--envelope", action="append", default=[])
    parser.add_argument("--garbage", action="append", default=[])
    parser.add_argument("--cut", action="append", default=[])
    parser.add_argument("--stall", action="append", default=[])
    parser.add_argument("--status", action="append", default=[])
    parser.add_argument("--store")
    parser.add_argument("--log")
    parser.add_argument("--replied")
    parser.add_argument("--ready")
    Server(parser.parse_args()).serve()


if __name__ == "__main__":
    sys.exit(main())
