<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko_KR">
<context>
    <name>CheckWords</name>
    <message>
        <source>응답 없음</source>
        <translation>no response</translation>
    </message>
    <message>
        <source>에코만 돌아옴</source>
        <translation>echo only</translation>
    </message>
    <message>
        <source>CRC 오류</source>
        <translation>CRC error</translation>
    </message>
    <message>
        <source>다른 ID 의 응답</source>
        <translation>response from another ID</translation>
    </message>
    <message>
        <source>다른 기능 코드의 응답</source>
        <translation>response with another function code</translation>
    </message>
    <message>
        <source>깨진 바이트 (충돌 또는 잡음)</source>
        <translation>garbled bytes (collision or noise)</translation>
    </message>
    <message>
        <source>중간에 끊긴 응답</source>
        <translation>response cut short</translation>
    </message>
    <message>
        <source>통신 점검 %1: %2회 중 %3회 응답</source>
        <translation>Line check %1: %3 of %2 answered</translation>
    </message>
    <message>
        <source>어댑터 지연 최대 %1 ms 포함</source>
        <translation>including up to %1 ms of adapter delay</translation>
    </message>
    <message>
        <source>어댑터 지연 허용치 최대 %1 ms 포함</source>
        <translation>including an allowance of up to %1 ms of adapter delay</translation>
    </message>
    <message>
        <source>응답 시간 (요청 끝에서 응답 시작까지, %1):</source>
        <translation>Turnaround (end of request to start of response, %1):</translation>
    </message>
    <message>
        <source>  최소 %1 ms, 중앙값 %2 ms, 95% %3 ms, 최대 %4 ms</source>
        <translation>  min %1 ms, median %2 ms, 95% %3 ms, max %4 ms</translation>
    </message>
    <message>
        <source>어댑터 에코 %1/%2회</source>
        <translation>adapter echo %1 of %2</translation>
    </message>
    <message>
        <source>어댑터 에코 없음</source>
        <translation>no adapter echo</translation>
    </message>
    <message>
        <source>에코 앞 잡음 바이트 %1회</source>
        <translation>stray bytes before the echo %1</translation>
    </message>
    <message>
        <source>바뀐 에코 %1회</source>
        <translation>changed echoes %1</translation>
    </message>
    <message>
        <source>지연 타이머 %1 ms</source>
        <translation>latency timer %1 ms</translation>
    </message>
    <message>
        <source>지연 타이머 알 수 없음</source>
        <translation>latency timer unknown</translation>
    </message>
    <message>
        <source>선로: %1</source>
        <translation>Line: %1</translation>
    </message>
    <message>
        <source>이 설정에서 응답하는 장치가 없습니다: ID, 통신속도, 패리티와 배선을 확인하거나 find 로 찾으세요</source>
        <translation>No device responds at this setting: check the ID, baud rate, parity and wiring, or search with find</translation>
    </message>
    <message>
        <source>이 장치를 찾으려면 find --max-turnaround %1 이 필요합니다</source>
        <translation>A search for this device needs find --max-turnaround %1</translation>
    </message>
    <message>
        <source>이 선로에서는 find --max-turnaround %1 이면 충분해 더 빨리 찾을 수 있습니다</source>
        <translation>find --max-turnaround %1 is enough on this line and searches faster</translation>
    </message>
    <message>
        <source>어댑터의 지연 타이머 %1 ms 를 1 ms 로 낮추면 교환마다 빨라집니다</source>
        <translation>Lower the adapter&apos;s latency timer from %1 ms to 1 ms: every exchange gets faster</translation>
    </message>
    <message>
        <source>CRC 오류, 끊긴 응답 또는 바뀐 에코: 배선, 종단 저항, 다른 마스터를 확인하세요</source>
        <translation>CRC errors, responses cut short or changed echoes: check the wiring, the termination and for a second master</translation>
    </message>
    <message>
        <source>깨진 바이트 또는 다른 ID 의 응답: 이 ID 의 장치가 둘 이상이거나 다른 마스터가 있습니다</source>
        <translation>Garbled bytes or responses from another ID: more than one device at this ID, or a second master on the line</translation>
    </message>
    <message>
        <source>장치가 가끔만 응답합니다: 전원, 배선, 같은 ID 의 다른 장치를 확인하세요</source>
        <translation>The device responds only now and then: check its power, the wiring, and for another device at this ID</translation>
    </message>
    <message>
        <source>장치는 있지만 통신 TEST 를 거부합니다 (%1): 모델을 확인하세요</source>
        <translation>The device is there but refuses the communication test (%1): check the model</translation>
    </message>
    <message>
        <source>조언:</source>
        <translation>Advice:</translation>
    </message>
    <message>
        <source>점검 중 %1/%2: 응답 %3</source>
        <translation>Checking %1/%2: %3 answered</translation>
    </message>
    <message>
        <source>중지: 지금 교환을 마치고 끝냅니다 (한 번 더 누르면 바로 끝냄)</source>
        <translation>Stopping: after the exchange in flight (press again to stop at once)</translation>
    </message>
    <message>
        <source>중지: 바로 끝냅니다</source>
        <translation>Stopping now</translation>
    </message>
</context>
<context>
    <name>CliArgsWords</name>
    <message>
        <source> (허용: %1)</source>
        <translation> (allowed: %1)</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos;: 잘못된 값</source>
        <translation>%1 &apos;%2&apos;: invalid value</translation>
    </message>
    <message>
        <source>번호 n (COMn), 장치 이름, 절대 경로</source>
        <translation>number n (COMn), device name or absolute path</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: 알 수 없는 인수 (%2)</source>
        <translation>&apos;%1&apos;: unknown argument (%2)</translation>
    </message>
    <message>
        <source>%1: 한 번만 쓸 수 있습니다</source>
        <translation>%1: may be given only once</translation>
    </message>
    <message>
        <source>%1: 값이 없습니다</source>
        <translation>%1: value missing</translation>
    </message>
    <message>
        <source>%1: 값을 받지 않습니다</source>
        <translation>%1: takes no value</translation>
    </message>
    <message>
        <source>%1: 필요합니다</source>
        <translation>%1: required</translation>
    </message>
    <message>
        <source>--registers: set 에서는 --verify 와 함께만 쓸 수 있습니다</source>
        <translation>--registers: set takes it only with --verify</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>file</translation>
    </message>
    <message>
        <source>--count &apos;%1&apos;: 마지막 ID 가 %2 (허용: 1..%3)</source>
        <translation>--count &apos;%1&apos;: the last ID would be %2 (allowed: 1..%3)</translation>
    </message>
    <message>
        <source>--first-id &apos;%1&apos;: 새 ID %1..%2 에 받는 ID %3 이(가) 들어 있습니다 (새 통신속도와 패리티가 받는 설정과 같으면 받는 ID 는 줄 수 없음)</source>
        <translation>--first-id &apos;%1&apos;: the new IDs %1..%2 include the factory ID %3 (it cannot be given while the new baud rate and parity are the factory ones)</translation>
    </message>
    <message>
        <source>통신 TEST: 입력 레지스터 44개 읽기 (기능 0x04)</source>
        <translation>communication test: read 44 input registers (function 0x04)</translation>
    </message>
    <message>
        <source>장치에 새 ID, 통신속도, 패리티 설정 (기능 0x10)</source>
        <translation>give the device a new ID, baud rate and parity (function 0x10)</translation>
    </message>
    <message>
        <source>설정을 모르는 장치 찾기; 찾은 장치마다 &apos;ID BAUD PARITY&apos; 한 줄</source>
        <translation>find a device whose settings are unknown; one line &apos;ID BAUD PARITY&apos; per device found</translation>
    </message>
    <message>
        <source>시리얼 포트 목록, 포트마다 장치, 설명, 상태 한 줄. 포트를 열지 않음. --port 와 Polly.ini 의 포트도 함께</source>
        <translation>list the serial ports, one line each: device, description, state. Opens no port. Also lists --port and the port in Polly.ini</translation>
    </message>
    <message>
        <source>한 대씩 연결하는 새 장치마다 다음 ID (--first-id 부터), 새 통신속도와 패리티를 설정하고 새 설정에서 통신 TEST. 이미 응답하는 ID 는 건너뜀. Ctrl+C: 지금 장치를 마치고 끝냄</source>
        <translation>give each new device, connected one at a time, the next ID (from --first-id on) and the new baud rate and parity, then run the communication test at the new settings. IDs that already respond are skipped. Ctrl+C: finish the device in hand, then stop</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: 알 수 없는 명령 (허용: %2)</source>
        <translation>&apos;%1&apos;: unknown command (allowed: %2)</translation>
    </message>
    <message>
        <source>포트: 번호 n (COMn, Linux 에서는 /dev/ttyS(n-1)), 장치 이름 (ttyUSB0), 절대 경로</source>
        <translation>port: number n (COMn; on Linux /dev/ttyS(n-1)), device name (ttyUSB0) or absolute path</translation>
    </message>
    <message>
        <source>장치 ID (Modbus 주소), %1. find: 먼저 시험할 ID</source>
        <translation>device ID (Modbus address), %1; find: tried first</translation>
    </message>
    <message>
        <source>통신속도: %1. find: 먼저 시험할 통신속도</source>
        <translation>baud rate: %1; find: tried first</translation>
    </message>
    <message>
        <source>패리티: %1. find: 먼저 시험할 패리티</source>
        <translation>parity: %1; find: tried first</translation>
    </message>
    <message>
        <source>레지스터 값 44개도 출력 (set 에서는 --verify 와 함께)</source>
        <translation>also print the 44 register values (set: with --verify)</translation>
    </message>
    <message>
        <source>장치 모델: %1</source>
        <translation>device model: %1</translation>
    </message>
    <message>
        <source>새 ID, %1</source>
        <translation>new device ID, %1</translation>
    </message>
    <message>
        <source>새 통신속도</source>
        <translation>new baud rate</translation>
    </message>
    <message>
        <source>새 패리티</source>
        <translation>new parity</translation>
    </message>
    <message>
        <source>첫 새 장치의 ID, 다음 장치는 N+1, N+2, ...</source>
        <translation>ID of the first new device; then N+1, N+2, ...</translation>
    </message>
    <message>
        <source>provision: K 대 뒤 끝냄 (기본: 중지할 때까지, 또는 ID 247 까지)</source>
        <translation>provision: stop after K devices (default: at Ctrl+C or ID 247)</translation>
    </message>
    <message>
        <source>받는 설정: 새 장치가 응답하는 ID (기본 1)</source>
        <translation>factory settings: ID new devices respond at (default 1)</translation>
    </message>
    <message>
        <source>받는 설정의 통신속도 (기본 9600)</source>
        <translation>factory settings: baud rate (default 9600)</translation>
    </message>
    <message>
        <source>받는 설정의 패리티 (기본 none)</source>
        <translation>factory settings: parity (default none)</translation>
    </message>
    <message>
        <source>응답 대기 시간: %1, 기본 1000</source>
        <translation>response timeout: %1, default 1000</translation>
    </message>
    <message>
        <source>새 설정으로 다시 연결해 통신 TEST</source>
        <translation>reconnect at the new settings and run the test</translation>
    </message>
    <message>
        <source>첫 장치에서 멈추지 않고 끝까지 찾기</source>
        <translation>search to the end, not stopping at the first device</translation>
    </message>
    <message>
        <source>가장 느린 장치의 응답 시간 (요청 끝에서 응답 시작까지): %1, 기본 500</source>
        <translation>turnaround of the slowest device (end of request to start of response): %1, default 500</translation>
    </message>
    <message>
        <source>보내고 받은 프레임마다 한 줄을 덧붙여 씀 (CSV, 시각 포함)</source>
        <translation>append each frame sent or received (CSV, with the time)</translation>
    </message>
    <message>
        <source>보내고 받은 프레임을 16진수로 표준 오류에 출력</source>
        <translation>show every frame sent and received in hex on stderr</translation>
    </message>
    <message>
        <source>결과마다 JSON 객체 한 줄 (잘못된 인수도)</source>
        <translation>one JSON object per result (bad arguments too)</translation>
    </message>
    <message>
        <source>메시지 언어: %1 (기본 ko, 또는 환경 변수 UART_SETTING_LANG)</source>
        <translation>language of the messages: %1 (default ko, or the environment variable UART_SETTING_LANG)</translation>
    </message>
    <message>
        <source>명령이 없습니다 (허용: %1)</source>
        <translation>no command given (allowed: %1)</translation>
    </message>
    <message>
        <source>UART Setting Program V2.00 - 명령줄</source>
        <translation>UART Setting Program V2.00 - command line</translation>
    </message>
    <message>
        <source>사용법:</source>
        <translation>Usage:</translation>
    </message>
    <message>
        <source>명령:</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <source>이 도움말</source>
        <translation>show this help</translation>
    </message>
    <message>
        <source>버전</source>
        <translation>show the version</translation>
    </message>
    <message>
        <source>옵션:</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>-v, --json, --lang 은 명령 앞에도 쓸 수 있음</source>
        <translation>-v, --json and --lang may also come before the command.</translation>
    </message>
    <message>
        <source>성공</source>
        <translation>success</translation>
    </message>
    <message>
        <source>유효한 응답 없음 (무응답, CRC 오류, ID 불일치, 예외 응답; find: 찾은 장치 없음)</source>
        <translation>no valid response (timeout, CRC error, wrong ID, exception response; find: no device found)</translation>
    </message>
    <message>
        <source>잘못된 인수 (아무것도 보내지 않음)</source>
        <translation>bad arguments (nothing was sent)</translation>
    </message>
    <message>
        <source>포트를 열 수 없음 (또는 사용 중 포트 끊김)</source>
        <translation>cannot open the port (or the port was lost while in use)</translation>
    </message>
    <message>
        <source>set --verify, provision: 설정은 완료됐으나 새 설정에서 통신 TEST 실패 (provision: 설정 응답을 받지 못한 장치가 있으면 1)</source>
        <translation>set --verify, provision: the setting was confirmed, but the communication test at the new settings failed (provision: 1 if a device did not confirm its setting)</translation>
    </message>
    <message>
        <source>set: 설정변경 미확인 (장치의 응답인지 어댑터의 에코인지 알 수 없음; 장치는 어느 설정에든 있을 수 있음)</source>
        <translation>set: settings unconfirmed (cannot tell the device&apos;s response from the adapter&apos;s echo; the device may be at either setting)</translation>
    </message>
    <message>
        <source>종료 코드:</source>
        <translation>Exit status:</translation>
    </message>
    <message>
        <source>통신 TEST 를 K 번 보내고 선로 점검: 실패 종류별 횟수, 응답 시간, 에코, 조언. Ctrl+C: 지금 교환을 마치고 요약</source>
        <translation>check the line: send the communication test K times; count each way of failing, the turnaround, the echo, and advise. Ctrl+C: finish the exchange in flight, then the summary</translation>
    </message>
    <message>
        <source>check: 통신 TEST 횟수, %1, 기본 100</source>
        <translation>check: how many communication tests, %1, default 100</translation>
    </message>
    <message>
        <source>check: 요청과 다음 요청 사이 시간, %1, 기본 0 (선로가 허락하는 대로 바로)</source>
        <translation>check: time from one request to the next, %1, default 0 (back to back, as fast as the line allows)</translation>
    </message>
    <message>
        <source>통신 TEST, 설정, 찾은 장치, 선로 점검마다 서비스 기록 한 줄을 덧붙여 씀 (CSV)</source>
        <translation>append one service record line per test, setting, device found or line check (CSV)</translation>
    </message>
    <message>
        <source>check: 일부만 응답 (모두 응답 0, 응답 없음 1)</source>
        <translation>check: some tests answered, some not (all: 0, none: 1)</translation>
    </message>
</context>
<context>
    <name>CliFindWords</name>
    <message>
        <source>찾는 중 %1/%2: %3, %4</source>
        <translation>Searching %1/%2: %3, %4</translation>
    </message>
</context>
<context>
    <name>CliRecords</name>
    <message>
        <source>기록을 쓸 수 없습니다 (%1): 이 시각부터 기록이 빠집니다</source>
        <translation>Cannot write the records (%1): from now on, entries will be missing</translation>
    </message>
</context>
<context>
    <name>CliResultWords</name>
    <message>
        <source>%1: 연결이 끊겼습니다</source>
        <translation>%1: connection lost</translation>
    </message>
    <message>
        <source>장치를 찾지 못했습니다: %1</source>
        <translation>No device found: %1</translation>
    </message>
    <message>
        <source>응답 오류: 레지스터가 44 개가 아닙니다</source>
        <translation>Bad response: not 44 registers</translation>
    </message>
</context>
<context>
    <name>ExceptionWords</name>
    <message>
        <source>잘못된 기능 코드</source>
        <translation>illegal function</translation>
    </message>
    <message>
        <source>잘못된 데이터 주소</source>
        <translation>illegal data address</translation>
    </message>
    <message>
        <source>잘못된 데이터 값</source>
        <translation>illegal data value</translation>
    </message>
    <message>
        <source>장치 고장</source>
        <translation>device failure</translation>
    </message>
    <message>
        <source>요청 접수, 처리 중</source>
        <translation>acknowledge (accepted, still processing)</translation>
    </message>
    <message>
        <source>장치 사용 중</source>
        <translation>device busy</translation>
    </message>
    <message>
        <source>메모리 패리티 오류</source>
        <translation>memory parity error</translation>
    </message>
    <message>
        <source>게이트웨이 경로 없음</source>
        <translation>gateway path unavailable</translation>
    </message>
    <message>
        <source>게이트웨이 대상 장치 응답 없음</source>
        <translation>gateway target device failed to respond</translation>
    </message>
    <message>
        <source>예외 응답 %1</source>
        <translation>Exception response %1</translation>
    </message>
</context>
<context>
    <name>FindText</name>
    <message>
        <source>남은 시간 %1:%2</source>
        <translation>Time left %1:%2</translation>
    </message>
    <message>
        <source>예외 응답 (장치 있음, 읽기 거부), %1 ms</source>
        <translation>exception response (the device is there and refused the read), %1 ms</translation>
    </message>
    <message>
        <source>깨진 응답만 (장치 있는 듯, 회선 불량), %1 ms</source>
        <translation>garbled responses only (probably there, poor line), %1 ms</translation>
    </message>
    <message>
        <source>응답, %1 ms</source>
        <translation>response, %1 ms</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>연결되었습니다!</source>
        <translation>Connected!</translation>
    </message>
    <message>
        <source>연결 해제되었습니다!</source>
        <translation>Disconnected!</translation>
    </message>
    <message>
        <source>연결 실패!!</source>
        <translation>Connection failed!!</translation>
    </message>
    <message>
        <source>숫자만 입력하세요!</source>
        <translation>Enter numbers only!</translation>
    </message>
    <message>
        <source>UART 통신 TEST : OK</source>
        <translation>UART COMM TEST : OK</translation>
    </message>
    <message>
        <source>UART 설정변경 완료<byte value="xd"/>통신을 재연결 하세요!</source>
        <translation>UART settings changed<byte value="xd"/>Please reconnect!</translation>
    </message>
    <message>
        <source>UART 설정변경 미확인<byte value="xd"/>통신TEST로 확인하세요!</source>
        <translation>UART settings unconfirmed<byte value="xd"/>Check with a communication test!</translation>
    </message>
</context>
<context>
    <name>OutcomeWords</name>
    <message>
        <source>설정변경 미확인: 장치의 응답인지 어댑터의 에코인지 알 수 없음</source>
        <translation>Settings unconfirmed: cannot tell the device&apos;s response from the adapter&apos;s echo</translation>
    </message>
    <message>
        <source>응답 없음</source>
        <translation>No response</translation>
    </message>
    <message>
        <source>응답 오류: ID 또는 CRC 불일치</source>
        <translation>Bad response: wrong ID or CRC error</translation>
    </message>
    <message>
        <source>UART 설정변경 완료: %1</source>
        <translation>UART settings changed: %1</translation>
    </message>
</context>
<context>
    <name>PortSuggestions</name>
    <message>
        <source>포트 목록</source>
        <translation>Port list</translation>
    </message>
    <message>
        <source>찾은 포트가 없습니다</source>
        <translation>No ports found</translation>
    </message>
    <message>
        <source>포트 목록...</source>
        <translation>Port list...</translation>
    </message>
</context>
<context>
    <name>PortWords</name>
    <message>
        <source>권한 없음: 읽기/쓰기 권한이 없습니다</source>
        <translation>Permission denied: the system does not let you read and write this port</translation>
    </message>
    <message>
        <source>권한 없음: %1 그룹은 다시 로그인해야 적용됩니다</source>
        <translation>Permission denied: your membership of group %1 takes effect when you log in again</translation>
    </message>
    <message>
        <source>권한 없음: %1 그룹 필요 (sudo usermod -aG %1 $USER 후 다시 로그인)</source>
        <translation>Permission denied: the system lets only group %1 use this port (sudo usermod -aG %1 $USER, then log in again)</translation>
    </message>
    <message>
        <source>포트가 비어 있습니다</source>
        <translation>No port given</translation>
    </message>
    <message>
        <source>포트 이름이 아닙니다</source>
        <translation>Not a valid port name</translation>
    </message>
    <message>
        <source>설정을 받아들이지 않습니다</source>
        <translation>The port driver refused the baud rate or parity</translation>
    </message>
    <message>
        <source>DTR 을 끌 수 없습니다</source>
        <translation>The port driver would not turn DTR off</translation>
    </message>
    <message>
        <source>RTS 를 끌 수 없습니다</source>
        <translation>The port driver would not turn RTS off</translation>
    </message>
    <message>
        <source>사용 가능</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>사용 중: </source>
        <translation>In use by </translation>
    </message>
    <message>
        <source>다른 프로그램</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>사용 중: 다른 사용자의 프로그램 또는 시스템 서비스(ModemManager, brltty)일 수 있습니다</source>
        <translation>In use, probably by another user&apos;s program or a system service (ModemManager, brltty)</translation>
    </message>
    <message>
        <source>없는 포트</source>
        <translation>No such port</translation>
    </message>
    <message>
        <source>시리얼 장치가 아닙니다</source>
        <translation>Not a serial port</translation>
    </message>
    <message>
        <source>있음</source>
        <translation>Present</translation>
    </message>
    <message>
        <source>지연 타이머 %1 ms</source>
        <translation>latency timer %1 ms</translation>
    </message>
</context>
<context>
    <name>ProvisionWords</name>
    <message>
        <source>장치 %1: %2 </source>
        <translation>Device %1 (%2): </translation>
    </message>
    <message>
        <source>설정 확인 안 됨: </source>
        <translation>setting not confirmed: </translation>
    </message>
    <message>
        <source>설정 완료, 통신 TEST 안 함</source>
        <translation>set, test not run</translation>
    </message>
    <message>
        <source>설정 완료, 통신 TEST 실패: </source>
        <translation>set, test failed: </translation>
    </message>
    <message>
        <source>설정 완료, 통신 TEST OK</source>
        <translation>set, test OK</translation>
    </message>
    <message>
        <source>요약 - 설정·확인 완료: %1, 확인 실패: %2, 설정 확인 안 됨: %3, 건너뛴 ID: %4</source>
        <translation>Summary - set and tested: %1, test failed: %2, setting not confirmed: %3, IDs skipped: %4</translation>
    </message>
    <message>
        <source>새 장치를 한 대 연결하세요: %1 에서 기다립니다</source>
        <translation>Connect one new device (waiting for it at %1)</translation>
    </message>
    <message>
        <source>응답이 겹칩니다: 새 장치가 두 대 이상입니다. 한 대만 남기세요 (%1)</source>
        <translation>Collision: more than one new device responded. Leave only one connected (%1)</translation>
    </message>
    <message>
        <source>: 설정하지 않습니다</source>
        <translation>: device left unchanged</translation>
    </message>
    <message>
        <source>받는 설정에 아직 장치가 있습니다: 앞의 장치를 떼세요 (%1)</source>
        <translation>A device still responds at the factory settings: disconnect the previous device (%1)</translation>
    </message>
    <message>
        <source>ID %1: 이미 응답하는 장치가 있어 건너뜁니다 (%2, %3)</source>
        <translation>ID %1: skipped, a device already responds at it (%2, %3)</translation>
    </message>
    <message>
        <source>ID %1: 받는 설정의 ID 라 건너뜁니다</source>
        <translation>ID %1: skipped, it is the factory ID</translation>
    </message>
    <message>
        <source>줄 수 있는 ID 가 없습니다 (247 까지): 끝냅니다</source>
        <translation>No IDs left to give (up to 247): stopping</translation>
    </message>
    <message>
        <source>ID %1: 다시 주지 않습니다. 이 장치를 떼어 uart-setting find 로 설정을 확인하세요</source>
        <translation>ID %1: will not be given again. Disconnect this device and check its settings with uart-setting find</translation>
    </message>
    <message>
        <source>중지: 지금 장치를 마치고 끝냅니다 (한 번 더 누르면 주고받는 프레임만 마치고 끝냄)</source>
        <translation>Stopping after the device in hand (press again to stop after the current exchange)</translation>
    </message>
    <message>
        <source>중지: 주고받는 프레임을 마치고 끝냅니다</source>
        <translation>Stopping after the current exchange</translation>
    </message>
</context>
<context>
    <name>RecordWords</name>
    <message>
        <source>기록 파일의 열이 다릅니다 (%1): 그대로 두고 새 파일에 기록합니다 (%2)</source>
        <translation>The record file has other columns (%1): it is left as it is, rows go to a new file (%2)</translation>
    </message>
</context>
<context>
    <name>TFMfind</name>
    <message>
        <source>찾기 완료!</source>
        <translation>Search complete!</translation>
    </message>
    <message>
        <source>장치를 찾지 못했습니다!</source>
        <translation>No device found!</translation>
    </message>
    <message>
        <source>중지되었습니다!</source>
        <translation>Stopped!</translation>
    </message>
    <message>
        <source>어댑터가 분리되었습니다!</source>
        <translation>Adapter unplugged!</translation>
    </message>
    <message>
        <source>장치 찾기</source>
        <translation>Find Device</translation>
    </message>
    <message>
        <source>포트</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>시도 중인 설정</source>
        <translation>Settings being tried</translation>
    </message>
    <message>
        <source>진행</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>남은 시간</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>찾는 중...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>끝까지 찾기</source>
        <translation>Search to the end</translation>
    </message>
    <message>
        <source>찾은 장치</source>
        <translation>Devices found</translation>
    </message>
    <message>
        <source>중지</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>적용</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>닫기</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>시도 중: %1, %2, ID %3</source>
        <translation>Trying: %1, %2, ID %3</translation>
    </message>
</context>
<context>
    <name>TFMmain</name>
    <message>
        <source>연결 실패: </source>
        <translation>Connection failed: </translation>
    </message>
    <message>
        <source>연 결</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>해 제</source>
        <translation>Close Port</translation>
    </message>
    <message>
        <source>통신TEST</source>
        <translation>TEST</translation>
    </message>
    <message>
        <source>종 료</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>찾기</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>통신 기록을 쓸 수 없습니다. 이 시각부터 기록이 빠집니다.</source>
        <translation>Cannot write the records. From now on, entries will be missing.</translation>
    </message>
    <message>
        <source>오른쪽 클릭: 언어 선택 / Right-click for English</source>
        <translation>Right-click to choose the language</translation>
    </message>
</context>
<context>
    <name>TFMmsg</name>
    <message>
        <source>메세지</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>예</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>아니오</source>
        <translation>No</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
