#!/usr/bin/env python3
"""Downloads over a disturbed line: tollemarcher-cli beside NQC.

A pseudo-terminal proxy stands between the client and `tollemarcher-sim --pty --echo` and spoils
the bytes that pass in either direction, seeded: single bits flipped at a rate, or bursts of
lost bytes. Each case runs once per seed against a fresh simulated brick, and every reported
success is checked on the brick through its own, clean pseudo-terminal (the program is run and
its sum read back; a firmware must be running), or, for a datalog upload, against the values the
brick logged. A run ends as "ok", "failed" (the client said
so), "FALSE SUCCESS" (the client said ok, the brick disagrees) or "hung".

  bench/brick/noisy_line.py [--build DIR] [--cli PATH] [--runs N] [--only SUBSTRING]

Needs a built tollemarcher-sim and tollemarcher-cli (default build/release) and, for its column,
nqc. Standard library only.
"""
import argparse
import os
import random
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

SUM = 200 * 201 // 2  # what the program leaves in variable 0


def write_programs(folder):
    rcp = os.path.join(folder, "sum.rcp")
    nqc = os.path.join(folder, "sum.nqc")
    with open(rcp, "w") as f:
        f.write("BeginOfTask(0)\nSetPower(012,2,7)\nSetFwd(012)\n")
        f.writelines(f"SumVar(0,2,{i})\n" for i in range(1, 201))
        f.write("EndOfTask()\n")
    with open(nqc, "w") as f:
        f.write("int x;\ntask main() {\n")
        f.writelines(f"  x += {i};\n" for i in range(1, 201))
        f.write("}\n")
    return rcp, nqc


DATALOG = [7 * i for i in range(1, 100)]  # what the datalog program logs


def write_datalog_program(folder):
    path = os.path.join(folder, "log.rcp")
    with open(path, "w") as f:
        f.write("SetDataLog(99)\nBeginOfTask(0)\nSetVar(1,2,0)\nLoop(2,99)\nSumVar(1,2,7)\n"
                "DatalogNext(0,1)\nEndLoop()\nEndOfTask()\n")
    return path


def logged_values(client, text):
    """The values of an upload's output: NQC prints one a line, ours --csv rows after entry 0."""
    try:
        if client == "nqc":
            return [int(line) for line in text.split()]
        rows = [line.split(",") for line in text.splitlines()[2:]]
        return [int(row[3]) for row in rows]
    except (ValueError, IndexError):
        return None


def write_firmware(folder, size=4000):
    """A synthetic image at 0x8000 as S-records (S1 data, S9 entry point)."""
    path = os.path.join(folder, "firmware.srec")
    with open(path, "w") as f:
        for at in range(0, size, 16):
            data = bytes(((at + i) * 7 + 3) & 0xFF for i in range(min(16, size - at)))
            address = 0x8000 + at
            body = bytes([len(data) + 3, address >> 8, address & 0xFF]) + data
            f.write("S1" + body.hex().upper() + f"{~sum(body) & 0xFF:02X}\n")
        f.write("S9038000" + "7C\n")
    return path


class Proxy:
    """A pty the client opens; bytes are passed to and from the brick's pty, spoilt."""

    def __init__(self, device, seed, flip_rate, burst_rate, burst_bytes=8):
        self.random = random.Random(seed)
        self.flip_rate, self.burst_rate, self.burst_bytes = flip_rate, burst_rate, burst_bytes
        self.burst_left = 0
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        self.far = os.open(device, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        tty.setraw(self.far)
        self.stop = False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def spoil(self, data):
        out = bytearray()
        for byte in data:
            if self.burst_left == 0 and self.random.random() < self.burst_rate:
                self.burst_left = self.burst_bytes
            if self.burst_left:
                self.burst_left -= 1
                continue
            if self.random.random() < self.flip_rate:
                byte ^= 1 << self.random.randrange(8)
            out.append(byte)
        return bytes(out)

    def run(self):
        while not self.stop:
            ready, _, _ = select.select([self.master, self.far], [], [], 0.01)
            for fd in ready:
                try:
                    data = os.read(fd, 4096)
                except OSError:
                    continue
                target = self.far if fd == self.master else self.master
                data = self.spoil(data)
                while data:
                    try:
                        data = data[os.write(target, data):]
                    except BlockingIOError:
                        time.sleep(0.001)

    def close(self):
        self.stop = True
        self.thread.join()
        for fd in (self.master, self.slave, self.far):
            os.close(fd)


def start_sim(sim, firmware):
    args = [sim, "--pty", "--echo"] + (["--no-firmware"] if firmware else [])
    process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    return process, process.stdout.readline().strip()


def run_case(tools, client, operation, seed, flip, burst, files, timeout):
    firmware = operation == "firmware"
    process, device = start_sim(tools.sim, firmware)
    clean_link = ["--port", device, "--brick", "rcx"]
    check = [tools.check_cli, "--config-dir", files["folder"]]
    if operation == "datalog":
        subprocess.run(check + ["download"] + clean_link + [files["log"]], capture_output=True)
        subprocess.run(check + ["send"] + clean_link + ["StartTask(0)"], capture_output=True)
        time.sleep(0.5)
    proxy = Proxy(device, seed, flip, burst)
    cli = [tools.cli, "--config-dir", files["folder"]]
    link = ["--port", proxy.path, "--brick", "rcx"]
    commands = {
        ("nqc", "firmware"): ["nqc", "-TRCX", "-S" + proxy.path, "-firmware", files["firmware"]],
        ("nqc", "program"): ["nqc", "-TRCX", "-S" + proxy.path, "-d", files["nqc"]],
        ("nqc", "datalog"): ["nqc", "-TRCX", "-S" + proxy.path, "-datalog"],
        ("tollemarcher", "firmware"): cli + ["firmware"] + link + [files["firmware"]],
        ("tollemarcher", "program"): cli + ["download"] + link + [files["rcp"]],
        ("tollemarcher", "datalog"): cli + ["datalog", "--csv"] + link,
    }
    output = ""
    try:
        run = subprocess.run(commands[(client, operation)], capture_output=True, text=True,
                             errors="replace", timeout=timeout)
        reported, output = run.returncode == 0, run.stdout
    except subprocess.TimeoutExpired:
        reported = None
    proxy.close()
    held = False
    if reported:
        if operation == "datalog":
            held = logged_values(client, output) == DATALOG
        elif firmware:
            version = subprocess.run(check + ["version"] + clean_link, capture_output=True,
                                     text=True).stdout
            held = "firmware 3.09" in version
        else:
            subprocess.run(check + ["send"] + clean_link + ["StartTask(0)"], capture_output=True)
            time.sleep(0.3)
            value = subprocess.run(check + ["poll"] + clean_link + ["0", "0"], capture_output=True,
                                   text=True).stdout
            held = value.strip() == str(SUM)
    process.terminate()
    process.wait()
    if reported is None:
        return "hung"
    if not reported:
        return "failed"
    return "ok" if held else "FALSE SUCCESS"


CASES = [
    # name, operation, bit-flip rate, burst rate (8 lost bytes per burst)
    ("0.1% damaged", "firmware", 0.001, 0.0),
    ("0.1% damaged", "program", 0.001, 0.0),
    ("0.5% damaged", "program", 0.005, 0.0),
    ("0.5% damaged", "datalog", 0.005, 0.0),
    ("bursts of lost bytes", "program", 0.0, 0.002),
    ("bursts of lost bytes", "firmware", 0.0, 0.0005),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--cli", help="the tollemarcher-cli to measure (default: the build's)")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--only", default="")
    parser.add_argument("--clients", default="tollemarcher,nqc")
    parser.add_argument("--timeout", type=float, default=300)
    options = parser.parse_args()
    tools = argparse.Namespace(sim=os.path.join(options.build, "src/sim_main/tollemarcher-sim"),
                               check_cli=os.path.join(options.build, "src/cli/tollemarcher-cli"))
    tools.cli = options.cli or tools.check_cli
    clients = [c for c in options.clients.split(",") if c != "nqc" or shutil.which("nqc")]
    with tempfile.TemporaryDirectory() as folder:
        rcp, nqc = write_programs(folder)
        files = {"folder": folder, "rcp": rcp, "nqc": nqc, "firmware": write_firmware(folder),
                 "log": write_datalog_program(folder)}
        print(f"{'case':<24} {'operation':<9} " + " ".join(f"{c:>14}" for c in clients))
        for name, operation, flip, burst in CASES:
            if options.only not in f"{name} {operation}":
                continue
            cells = []
            for client in clients:
                outcomes = [run_case(tools, client, operation, seed, flip, burst, files,
                                     options.timeout) for seed in range(1, options.runs + 1)]
                cell = f"{outcomes.count('ok')}/{len(outcomes)}"
                for bad in ("FALSE SUCCESS", "hung"):
                    if outcomes.count(bad):
                        cell += f" ({outcomes.count(bad)} {bad})"
                cells.append(cell)
            print(f"{name:<24} {operation:<9} " + " ".join(f"{c:>14}" for c in cells), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
