#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into tests/fuzz/corpus/<target>/.

Each seed is a meaningful case, written the way the target reads its input:
valid frames, escaped bytes, cut frames, oversize bodies, replies of every
kind, settings files. Run it again after changing a target's input format;
the fuzzers' own finds are never stored here.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def crc8(payload):
    crc = 0
    for b in payload:
        crc ^= b
        for _ in range(8):
            crc = ((crc << 1) ^ 0x5A) & 0xFF if crc & 0x80 else (crc << 1) & 0xFF
    return crc


def frame(payload):
    out = [0xF1]
    for b in list(payload) + [crc8(payload)]:
        out += [0xF0, b - 0xF0] if 0xF0 <= b <= 0xF3 else [b]
    return out + [0xF2]


def report_payload(ident, fmt, typ, data, dlc=None):
    return [6, 4, 1] + list(struct.pack('<I', ident)) + [fmt, typ, len(data) if dlc is None else dlc] + list(data)


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(bytes(data))


# ---------------------------------------------------------------- hex text
def hex_text_seeds():
    texts = ['7FF', '7ff', '0x1A', '1 2', 'G', '123456789', 'FFFFFFFF', 'ffffffff', '', '-1', '80000000',
             '0000000000000000000001', 'aBcDeF09', '  7 f f  ', 'zzzzzzzz1']
    for i, text in enumerate(texts):
        write('hex_text_fuzz', 'text_%02d' % i, text.encode())
    write('hex_text_fuzz', 'nul_inside', b'12\x003')
    write('hex_text_fuzz', 'high_bytes', b'\xe9\xff7F')


# ---------------------------------------------------------------- candump logs
# Beside these, corpus/candump_log_fuzz/real_*.log are logs as recorded: by
# tqr7300-can dump --log from the emulator's bus, and by python-can's
# CanutilsLogWriter (error frame, remote frames, the trailing R flag).
def candump_log_seeds():
    seeds = {
        'comments_and_error_frames': '# candump -l\n(1.000000) can0 123#11\n\n  # indented\n'
                                     '(1.000100) can0 20000080#0000000000000000\n(1.000200) can0 124#R\n',
        'crlf_and_no_last_line_end': '(1.000000) can0 123#11.22.33\r\n(2.5) can0 1F334455#R8\r\n(3.123456789) can0 7FF#',
        'dots_and_cases': '(1.0) can0 0ab#ff\n(1.1) can0 123#.\n(1.2) can0 123#11..22\n(1.3) can0 123#11.\n',
        'fd_and_flags': '(1.000000) can0 123##1112233\n(1.000001) can0 123#1122 R\n(1.000002) can0 123#R9\n',
        'time_stamps': '(999999999999.999999) can0 001#01\n(9223372036855.000000) can0 002#02\n'
                       '(0.0) can0 003#\n(1.) can0 004#\n(.5) can0 005#\n(-1.0) can0 006#\n',
        'identifiers': '(1.0) can0 7FF#\n(1.0) can0 800#\n(1.0) can0 0800#\n(1.0) can0 1FFFFFFF#\n'
                       '(1.0) can0 20000000#\n(1.0) can0 3FFFFFFF#\n(1.0) can0 40000000#\n(1.0) can0 123456789#\n',
        'overlong_line': '(1.0) can0 123#11 ' + 'x' * 4100 + '\n(2.0) can0 124#22\n',
        'empty': '',
    }
    for name, text in seeds.items():
        write('candump_log_fuzz', name, text.encode())
    write('candump_log_fuzz', 'nul_bytes', b'(1.0) can0 12\x003#11\n\x00\x00\n(2.0) can0 123#\x0011\n')


# ---------------------------------------------------------------- library through the port
# Steps of library_port_fuzz: the first byte of each, modulo 13.
CONNECT, DISCONNECT, RAW, REPEAT, ANY_FRAME, REPORT, RESTING, REQUEST, RECEIVE, RECEIVE_WAITING, CHECK, BURST = \
    0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12
KINDS = {'error': 0, 'speed': 1, 'filter': 2, 'transmit': 3, 'stop': 4, 'clear': 5}
REPLY_ONE, REPLY_NONE, REPLY_TWO = 0, 2, 3  # selectors of 1, 0, 2 reply data bytes


def raw(data):
    assert len(data) < 48
    return [RAW, len(data)] + list(data)


def repeat(byte, count):
    return [REPEAT] + list(struct.pack('<H', count)) + [byte]


def report(ident, fmt, typ, data, dlc=None, damage=0, cut=0):
    header = list(struct.pack('<I', ident)) + [fmt, typ, len(data) if dlc is None else dlc]
    shape = 0x80 | len(data) if len(data) > 8 else len(data)
    return [REPORT] + header + [shape] + list(data) + [damage] + ([cut] if damage & 2 else [])


def request(kind, reply=(0x01,), selector=REPLY_ONE, prefix=None, null=False, write_fails=False, args=()):
    flags = (1 if null else 0) | (2 if write_fails else 0) | (0 if prefix else 4)
    out = [REQUEST, KINDS[kind], flags]
    if prefix:
        out += [len(prefix)] + list(prefix)
    return out + [selector] + list(reply) + list(args)


def library_seeds():
    t = 'library_port_fuzz'
    connect = [CONNECT, 0]
    write(t, 'connect_only', connect + [CHECK])
    write(t, 'connect_refused', [CONNECT, 1, REQUEST, 1, 4, 0, 1, 9, RECEIVE, 1])
    write(t, 'connect_twice', connect + report(0x123, 0, 0, [1, 2]) + connect + [RECEIVE, 1])
    write(t, 'queue_sizes_refused', [CONNECT, 2] + request('stop'))
    write(t, 'report_then_receive', connect + report(0x7FF, 0, 0, [0x11, 0xF2]) + [RECEIVE, 1])
    write(t, 'report_escapes', connect + report(0xF0F1F2F3, 4, 2, [0xF0, 0xF1, 0xF2, 0xF3, 0, 0xFF]) + [RECEIVE, 1])
    write(t, 'report_wire_example', connect + raw(frame(report_payload(0x7FF, 0, 0, [0x11, 0xF2]))) + [RECEIVE, 1])
    write(t, 'report_lengths', connect + report(1, 0, 0, []) + report(2, 4, 2, [1] * 8) +
          report(3, 0, 0, [7] * 9, dlc=8) + report(4, 0, 0, [5] * 11) + [RECEIVE, 1] * 4)
    write(t, 'report_bad_checksum', connect + report(5, 0, 0, [1], damage=0x21) + report(6, 0, 0, [2]) + [RECEIVE, 1])
    write(t, 'report_cut_then_whole', connect + report(7, 0, 0, [1, 2, 3], damage=2, cut=4) +
          report(8, 0, 0, [4]) + [RECEIVE, 1, RECEIVE, 1])
    write(t, 'restart_in_frame', connect + raw([0xF1, 0x06, 0xF1, 0x06, 0x02, 0x01, 0x30, 0xB2, 0xF2]) + [CHECK])
    write(t, 'bad_escape', connect + raw([0xF1, 0x06, 0xF0, 0x05, 0x01, 0xF2, 0xF1, 0xF0, 0xF2]) + [CHECK])
    write(t, 'short_bodies', connect + raw([0xF1, 0xF2, 0xF1, 0xAA, 0xF2, 0xF1, 6, 0x62 ^ 1, 0xF2]) + [CHECK])
    write(t, 'overflow', connect + raw([0xF1]) + repeat(0x55, 1025) + report(9, 0, 0, [9]) + [RECEIVE, 1])
    write(t, 'body_at_limit', connect + raw([0xF1]) + repeat(0x06, 1024) + raw([0xF2]) + [CHECK])
    write(t, 'garbage_before_frame', connect + raw([0x00, 0x55, 0xAA, 0xF2, 0x7E, 0xF0, 0x13, 0xFF]) +
          report(10, 0, 0, [1]) + [RECEIVE, 1])
    write(t, 'read_timeouts_and_failures', connect + raw([0xF1, 6, 4]) + [RESTING, 0, RESTING, 1, RESTING, 2] +
          raw(frame(report_payload(11, 0, 0, [3]))[1:]) + [RECEIVE, 1])
    write(t, 'unknown_replies', connect + [ANY_FRAME, 6, 3, 6, 1, 1, 0, ANY_FRAME, 6, 2, 2, 1, 0x30, 0,
                                          ANY_FRAME, 6, 3, 0, 1, 1, 0, ANY_FRAME, 6, 4, 2, 0, 0] +
          request('speed', prefix=frame([6, 3, 6, 1]) + frame([6, 2, 2, 0x30]), args=[2]))
    burst = report(23, 0, 0, [1, 2, 3])
    write(t, 'store_grows_wrapped', connect + burst + [RECEIVE, 1] * 3 + [BURST] + list(struct.pack('<H', 1500)) +
          burst[1:] + [RECEIVE, 1, CHECK])
    write(t, 'status_query_fails', connect + [RESTING, 2] + report(21, 0, 0, [1]) + [RESTING, 1, RESTING, 0] +
          report(22, 0, 0, [2]) + [RECEIVE, 1, RECEIVE, 1])
    write(t, 'other_groups_and_commands', connect + [ANY_FRAME, 5, 4, 1, 8] + [0] * 8 + [0] +
          [ANY_FRAME, 6, 9, 1, 1, 0, 0] + [ANY_FRAME, 6, 4, 2, 8] + [1] * 8 + [0] + [CHECK])
    for kind, args in [('error', []), ('speed', [9]), ('filter', [0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0xFF, 0xFF, 0x15]),
                       ('transmit', [0x23, 1, 0, 0, 0, 0, 1, 0xF1, 0, 0, 0, 0, 0, 0, 0]), ('stop', []), ('clear', [])]:
        # Acknowledged, refused (0 and 2), wrong length, and after stray bytes.
        write(t, 'request_%s' % kind, connect + request(kind, args=args) + request(kind, reply=[0x00], args=args) +
              request(kind, reply=[0x02], args=args) + request(kind, reply=[1, 0], selector=REPLY_TWO, args=args) +
              request(kind, prefix=[0x00, 0x55, 0xAA, 0xF2, 0x7E, 0xF0, 0x13, 0xFF], args=args))
    write(t, 'request_error_codes', connect + request('error', reply=[0x30]) + request('error', reply=[0xFF]) +
          request('error', reply=[0x80]) + request('error', reply=[], selector=REPLY_NONE))
    write(t, 'request_transmit_statuses', connect + sum((request('transmit', reply=[s], args=[0] * 15)
                                                        for s in (0, 1, 2, 3, 4)), []))
    write(t, 'request_arguments_refused', connect + request('speed', args=[16]) + request('speed', args=[0xFF]) +
          request('filter', args=[14] + [0] * 9) + request('filter', null=True) +
          request('transmit', args=[0, 0, 0, 0, 2, 0, 0] + [0] * 8) + request('transmit', null=True) +
          request('error', null=True))
    write(t, 'request_write_fails', connect + request('speed', write_fails=True, args=[3]) + request('speed', args=[3]))
    write(t, 'request_not_connected', request('stop') + request('clear') + request('error', null=True))
    write(t, 'request_reply_in_prefix', connect + request('speed', prefix=frame([6, 3, 1, 1]) + [0x11], args=[4]))
    write(t, 'request_cut_reply_first', connect + request('stop', prefix=frame([6, 3, 4, 1])[:-2]))
    write(t, 'clear_fifo_drops_store', connect + report(12, 0, 0, [1]) + report(13, 0, 0, [2]) + request('clear') +
          [RECEIVE, 1, CHECK])
    write(t, 'reports_around_request', connect + report(14, 0, 0, [1]) +
          request('transmit', prefix=frame(report_payload(15, 4, 0, [2, 3])), args=[0] * 15) + [RECEIVE, 1, RECEIVE, 1])
    write(t, 'receive_functions', connect + report(16, 0, 0, [1]) + report(17, 0, 0, [2]) + report(18, 0, 0, [3]) +
          [RECEIVE, 0, RECEIVE_WAITING, 8, RECEIVE_WAITING, 1, RECEIVE_WAITING, 0, RECEIVE_WAITING, 8, RECEIVE, 1])
    write(t, 'receive_after_disconnect', connect + report(19, 0, 0, [1]) + [DISCONNECT, RECEIVE, 1,
                                                                            RECEIVE_WAITING, 1, RECEIVE_WAITING, 8])
    write(t, 'bytes_before_connect', report(20, 0, 0, [1]) + connect + [RECEIVE, 1])


# ---------------------------------------------------------------- adapter model
# Steps of adapter_model_fuzz: the first byte of each, modulo 10.
A_RAW, A_REQUEST, A_ADVANCE, A_FAULT, A_CONTROL, A_FLOOD, A_HOLD, A_HANGUP = 0, 1, 3, 5, 6, 7, 8, 9
FAULTS = {'none': 0, 'no-reply': 1, 'negative': 2, 'wrong-length': 3, 'bad-checksum': 4, 'garbage': 5,
          'cut-off': 6, 'hang-up': 7}


def settings(loopback=False, traffic=False, speed=14, error=0, status=1, seed=1):
    return [(1 if loopback else 0) | (2 if traffic else 0), speed, error, status, seed]


def a_request(command, sub, data, damage=0, cut=0, delay=0):
    return [A_REQUEST, command - 2, sub, len(data)] + list(data) + [damage] + ([cut] if damage & 2 else []) + [delay]


def advance(us=None, ms=None):
    value = (0x8000 | ms * 5) if ms is not None else us // 50
    return [A_ADVANCE] + list(struct.pack('<H', value))


def transmit_data(ident, fmt, typ, data, dlc=None):
    return list(struct.pack('<I', ident)) + [fmt, typ, len(data) if dlc is None else dlc] + list(data)


def adapter_seeds():
    t = 'adapter_model_fuzz'
    quiet = settings()
    write(t, 'every_request', quiet + a_request(2, 1, []) + a_request(3, 1, [9]) +
          a_request(3, 2, [0, 0x34, 0x12, 0x78, 0x56, 0xFF, 0xFF, 0, 0, 0x83]) +
          a_request(3, 3, transmit_data(0x123, 0, 0, [0xF1])) + a_request(3, 4, [1]) + a_request(3, 5, [1]) +
          advance(us=20000))
    write(t, 'refused_requests', quiet + a_request(3, 1, [16]) + a_request(3, 2, [14] + [0] * 9) +
          a_request(3, 3, transmit_data(1, 1, 0, [1])) + a_request(3, 3, transmit_data(1, 0, 0, [1], dlc=9)) +
          a_request(3, 4, [2]) + a_request(2, 1, [1]) + a_request(3, 6, []) + advance(us=20000))
    write(t, 'spoiled_requests', quiet + a_request(3, 1, [3], damage=1) + a_request(3, 1, [3], damage=2, cut=3) +
          [A_RAW, 8, 0x00, 0x55, 0xAA, 0xF2, 0x7E, 0xF0, 0x13, 0xFF, 0] + a_request(3, 4, [1]) + advance(us=5000))
    write(t, 'loopback_transmits', settings(loopback=True) +
          sum((a_request(3, 3, transmit_data(0x7FF + i, 4 * (i & 1), 2 * (i >> 1 & 1), [i] * (i % 9)))
               for i in range(6)), []) + advance(ms=100))
    write(t, 'traffic_for_24_seconds', settings(traffic=True) + advance(ms=6000) * 4)
    write(t, 'traffic_slow_bus_filtered', settings(traffic=True) + a_request(3, 1, [0]) +
          a_request(3, 2, [0, 0, 0x18, 0, 0, 0, 0, 0, 0, 0x82]) + advance(ms=2000))
    for name, mode in FAULTS.items():
        write(t, 'fault_' + name, quiet + [A_FAULT, mode, 2] + a_request(3, 1, [5]) + a_request(2, 1, []) +
              advance(us=10000) + [A_HANGUP] + a_request(3, 5, [1]) + advance(us=10000))
    write(t, 'flood_paced', quiet + [A_FLOOD, 30, 1] + advance(us=40000) + a_request(3, 5, [1]) + advance(us=40000))
    write(t, 'flood_unpaced_held', quiet + [A_FLOOD, 39, 0, A_HOLD, 1] + advance(us=1000) + [A_HOLD, 0] +
          advance(us=1000))
    write(t, 'controls', settings(error=0x30, status=3) + a_request(2, 1, []) + a_request(3, 3, transmit_data(5, 0, 0, [])) +
          [A_CONTROL, 0, 0xFF, A_CONTROL, 1, 2, A_CONTROL, 2, 1, A_CONTROL, 3, 1] + a_request(2, 1, []) +
          a_request(3, 3, transmit_data(6, 0, 0, [1, 2])) + advance(ms=50))
    write(t, 'mailboxes_full', settings(speed=0) + sum((a_request(3, 3, transmit_data(i, 0, 0, [0] * 8))
                                                       for i in range(5)), []) + a_request(3, 4, [1]) + advance(ms=100))
    write(t, 'invalid_power_up_speed', settings(speed=200, traffic=True) + advance(ms=10))


# ---------------------------------------------------------------- settings file
def settings_seeds():
    t = 'settings_file_fuzz'
    header, end = 'TQR7300 settings 1\n', 'end\n'

    def file(name, lines, head=header, tail=end):
        write(t, name, (head + ''.join(line + '\n' for line in lines) + tail).encode('latin-1'))

    file('empty_valid', [])
    file('switches', ['wwan=0', 'wwan.wakeup=1', 'wifi=-1', 'gps=2147483647', 'watchdog.timeout=-2147483648',
                      'low.voltage.status=0', 'gpo=255'])
    file('tables', ['gsensor.registers=' + 'E5' + '00' * 28 + '0A' * 29, 'ibutton.key.0=015A3C910D0000A7',
                    'ibutton.key.49=0000000000000000', 'rfid.card.9=0004127865'])
    file('texts', ['apn=internet.example%25', 'dns.0=8.8.8.8', 'server.ip=203.0.113.10', 'server.port=5000',
                   'machine.name=TQR%E9', 'phone.0=+15550100001', 'sms.ascii=Vehicle alarm %0A now',
                   'sms.unicode=Tilt alarm > 30%u00B0'])
    file('tracker', ['tracker=1', 'tracker.mode=1', 'tracker.delay=60', 'tracker.response=600',
                     'tracker.threshtap=64', 'tracker.angle=128', 'sms=1', 'sms.coding=1'])
    write(t, 'crlf_lines', (header + 'wifi=0\r\n' + 'end\r\n').replace('\n', '\r\n').encode())
    file('blank_lines_after_end', ['gps=0'], tail=end + '\n\n')
    file('duplicate_key', ['wifi=0', 'wifi=1'])
    file('no_end', ['wifi=0'], tail='')
    file('after_end', ['wifi=0'], tail=end + 'wifi=1\n')
    file('wrong_header', ['wifi=0'], head='TQR7300 settings 2\n')
    file('unknown_key', ['colour=blue'])
    file('no_equals', ['wifi'])
    file('empty_key', ['=1'])
    file('integer_too_large', ['wifi=2147483648'])
    file('integer_sign_only', ['wifi=-'])
    file('byte_out_of_range', ['gpo=256'])
    file('short_table', ['ibutton.key.3=0102'])
    file('text_too_long', ['machine.name=' + 'M' * 16])
    file('escape_cut', ['apn=abc%4'])
    file('escape_nul', ['apn=a%00b'])
    file('unicode_escape_cut', ['sms.unicode=%u00'])
    file('unicode_too_long', ['sms.unicode=' + '%u4E2D' * 64])
    file('raw_control_byte', ['apn=a\tb'])


# ---------------------------------------------------------------- slcan lines
# The first byte sets the size of the pieces the rest arrives in (1 to 16).
def slcan_line_seeds():
    seeds = {
        'slcand_attach': (0, b'C\rS6\rF\rO\r'),
        'python_can_open': (3, b'C\rS6\rO\rO\rV\rN\r'),
        'frames_every_kind': (15, b'O\rt1232AABB\rT1F33445510F\rr4564\rR18FEEE008\rt0000\r'
                                  b't7FF80102030405060708\rt1232aabb\r'),
        'commands': (7, b'Z1\rZ0\rW2D00\rM00000000\rmFFFFFFFF\rX1\rQ0\rU1\rs031C\rL\rP\rA\rv\r\r\n'),
        'malformed': (5, b't8000\rT200000000\rt123900\rt1232AAB\rt1231GG\rr1231AA\rS\rS10\rZ2\rK\r'),
        'overlong': (9, b't' + b'0' * 70 + b'\rO\r' + b'x' * 200),
        'crlf_and_nul': (1, b'O\r\nt12\x0030\r\n\x00\r'),
    }
    for name, (pieces, text) in seeds.items():
        write('slcan_line_fuzz', name, bytes([pieces]) + text)


def main():
    hex_text_seeds()
    candump_log_seeds()
    slcan_line_seeds()
    library_seeds()
    adapter_seeds()
    settings_seeds()
    return 0


if __name__ == '__main__':
    sys.exit(main())
