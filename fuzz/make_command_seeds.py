"""Writes the command fuzzer's seed inputs: page messages as the page's
bridge script writes them (mode byte 0), and raw-bytes calls (mode byte 1:
name, newline, options JSON, newline, body).
Usage: make_command_seeds.py <out-dir>"""
import json
import os
import sys

out = f"{sys.argv[1]}/command"
os.makedirs(out, exist_ok=True)
# The harness puts its scratch Documents folder in place of "$DOCUMENT".
docs = "$DOCUMENT"

calls = [
    ("plugin:fs|exists", {"path": f"{docs}/net.csv"}),
    ("plugin:fs|exists", {"path": "/etc/passwd"}),
    ("plugin:fs|mkdir", {"path": f"{docs}/Project/Input", "recursive": True}),
    ("plugin:fs|read_text_file", {"path": f"{docs}/net.csv"}),
    ("plugin:fs|write_text_file", {"path": f"{docs}/a.qnl", "contents": "{\"version\":1}"}),
    ("plugin:fs|write_text_file", {"path": f"{docs}/c.qnl", "json": True, "contents": "{\"a\":[1,{},[]],\"b\":\"\\\"\"}"}),
    ("plugin:path|resolve_directory", {"directory": "document"}),
    ("plugin:path|join", {"paths": ["/a", "b", "..", "c.csv"]}),
    ("plugin:path|dirname", {"path": "/a/b.qnl"}),
    ("plugin:dialog|open",
     {"options": {"multiple": False, "filters": [{"name": "Netlist", "extensions": ["csv", "xlsx"]}]}}),
    ("plugin:dialog|save", {"options": {"defaultPath": "Harness.qnl"}}),
    ("plugin:dialog|message", {"message": "Saved", "title": "Quarnel", "kind": "info"}),
    ("plugin:shell|open", {"path": "https://example.com"}),
    ("plugin:process|restart", {}),
    ("plugin:window|set_title", {"title": "x"}),
    ("plugin:app|version", {}),
    ("parse_spreadsheet", {"path": f"{docs}/net.csv"}),
    ("parse_spreadsheet", {"path": 5}),
    ("get_machine_fingerprint_cmd", {}),
    ("unknown_command", {}),
]
for index, (cmd, args) in enumerate(calls):
    message = json.dumps({"cmd": cmd, "args": args, "options": {}, "callback": 1, "error": 2,
                          "invokeKey": "k"})
    with open(f"{out}/message-{index}", "wb") as f:
        f.write(b"\x00" + message.encode())
with open(f"{out}/message-surrogate", "wb") as f:
    f.write(b'\x00{"cmd":"parse_spreadsheet","args":{"path":"\\ud83d.csv"},"invokeKey":"k"}')
with open(f"{out}/bytes-write", "wb") as f:
    f.write(b"\x01plugin:fs|write_file\n" + json.dumps({"path": f"{docs}/b.pdf"}).encode() + b"\n%PDF-1.4")
# A project as Save sends it: compact JSON that the host indents.
with open(f"{out}/bytes-write-json", "wb") as f:
    f.write(b"\x01plugin:fs|write_text_file\n" + json.dumps({"path": f"{docs}/p.qnl", "json": True}).encode()
            + b'\n{"version":1,"s":"q\\"{[]}\\\\ \xc3\xa9","e":[[],{},[{}]],"n":-1.5e-7}')
