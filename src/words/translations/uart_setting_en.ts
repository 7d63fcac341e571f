<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ko_KR">
<context>
    <name>CliArgsWords</name>
    <message>
        <source> (허용: %1)</source>
        <translation> (allowed: %1)</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos;: 잘못된 값</source>
        <translation>%1 &apos;%2&apos;: bad value</translation>
    </message>
    <message>
        <source>번호 n (COMn), 장치 이름, 절대 경로</source>
        <translation>number n (COMn), device name, absolute path</translation>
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
        <translation>--registers: with set only together with --verify</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>file</translation>
    </message>
    <message>
        <source>&apos;%1&apos;: 알 수 없는 명령 (허용: test|set|find|ports|provision)</source>
        <translation>&apos;%1&apos;: unknown command (allowed: test|set|find|ports|provision)</translation>
    </message>
    <message>
        <source>--count &apos;%1&apos;: 마지막 ID 가 %2 (허용: 1..%3)</source>
        <translation>--count &apos;%1&apos;: the last ID would be %2 (allowed: 1..%3)</translation>
    </message>
    <message>
        <source>--first-id &apos;%1&apos;: 새 ID %1..%2 에 받는 ID %3 이(가) 들어 있습니다 (새 통신속도와 패리티가 받는 설정과 같으면 받는 ID 는 줄 수 없음)</source>
        <translation>--first-id &apos;%1&apos;: the new IDs %1..%2 hold the arrival ID %3 (with the arrival setting&apos;s baud rate and parity the arrival ID cannot be given)</translation>
    </message>
    <message>
        <source>명령이 없습니다 (허용: test|set|find|ports|provision)</source>
        <translation>no command (allowed: test|set|find|ports|provision)</translation>
    </message>
    <message>
        <source>UART Setting Program V2.00 - 명령줄

  uart-setting test --port PORT --id N --baud %1 --parity %2 [--registers]
                    [--wait MS]
      통신 TEST (입력 레지스터 44개 읽기). --registers: 레지스터 값도 출력
      --wait: 응답을 기다리는 시간 (기본 1000 ms, test 와 set)
  uart-setting set  --port PORT --id N --baud B --parity P --model A1|B2|C3
                    --new-id N --new-baud B --new-parity P [--verify [--registers]]
      새 ID, 통신속도, 패리티 설정. --verify: 새 설정으로 다시 연결해 통신 TEST
  uart-setting find --port PORT [--all] [--id N] [--baud B] [--parity P] [--max-turnaround MS]
      설정을 모르는 장치 찾기, 찾은 장치마다 &apos;ID BAUD PARITY&apos; 한 줄.
      --all: 끝까지 전부 찾기. --id/--baud/--parity: 먼저 시험할 값
      --max-turnaround: 가장 느린 장치의 응답 시간 (기본 500 ms)
  uart-setting provision --port PORT --model A1|B2|C3 --first-id N [--count K]
                    --new-baud B --new-parity P [--from-id N --from-baud B --from-parity P]
      새 장치를 한 대씩 연결하면 차례로 새 ID (N, N+1, ...), 통신속도, 패리티를 설정하고
      새 설정에서 통신 TEST. 받는 설정 (--from-*, 기본 ID 1, 9600, none) 에서 기다림.
      이미 응답하는 ID 는 건너뜀. --count: K 대 뒤 끝냄. Ctrl+C: 지금 장치를 마치고 끝냄
  uart-setting ports [--port PORT]
      시리얼 포트 목록, 포트마다 한 줄 (장치, 설명, 상태). 포트를 열지 않음.
      --port 와 Polly.ini 의 포트도 함께 (가상 터미널, 링크)

  PORT: 번호 n (COMn, Linux 에서는 /dev/ttyS(n-1)), 장치 이름 (ttyUSB0), 절대 경로
  ID: 1..247 (숫자 앞뒤에 공백이 있으면 잘못된 값)
  --log FILE     보내고 받은 프레임마다 한 줄 (CSV, 시각 포함, 덧붙여 씀)
  --record FILE  설정, test, 찾은 장치마다 서비스 기록 한 줄 (CSV, 덧붙여 씀)
  -v      보내고 받은 프레임을 16진수로 (표준 오류)
  --json  결과마다 JSON 객체 한 줄 (잘못된 인수도)
  --lang en|ko  메시지 언어 (기본 한국어; 환경 변수 UART_SETTING_LANG)
  --help  이 도움말
  --version  버전
  -v, --json, --lang 은 명령 앞에도 쓸 수 있음

종료 코드:
  0  성공
  1  유효한 응답 없음 (무응답, CRC 오류, ID 불일치, 예외 응답; find: 찾은 장치 없음)
  2  잘못된 인수 (아무것도 보내지 않음)
  3  포트를 열 수 없음 (또는 사용 중 포트 끊김)
  4  set --verify, provision: 설정은 완료됐으나 새 설정에서 통신 TEST 실패
     (provision: 1 은 설정 응답을 받지 못한 장치가 있음)
</source>
        <translation>UART Setting Program V2.00 - command line

  uart-setting test --port PORT --id N --baud %1 --parity %2 [--registers]
                    [--wait MS]
      communication TEST (read 44 input registers). --registers: print the register values too
      --wait: how long to wait for a reply (default 1000 ms, test and set)
  uart-setting set  --port PORT --id N --baud B --parity P --model A1|B2|C3
                    --new-id N --new-baud B --new-parity P [--verify [--registers]]
      set a new ID, baud rate and parity. --verify: reconnect at the new settings and TEST
  uart-setting find --port PORT [--all] [--id N] [--baud B] [--parity P] [--max-turnaround MS]
      find a device whose settings are unknown, one line &apos;ID BAUD PARITY&apos; for each found.
      --all: search to the end. --id/--baud/--parity: values to try first
      --max-turnaround: reply time of the slowest device (default 500 ms)
  uart-setting provision --port PORT --model A1|B2|C3 --first-id N [--count K]
                    --new-baud B --new-parity P [--from-id N --from-baud B --from-parity P]
      connect new devices one at a time: each in turn gets a new ID (N, N+1, ...), baud rate
      and parity, then a TEST at the new settings. Waits at the arrival setting (--from-*,
      default ID 1, 9600, none). IDs that already answer are skipped. --count: ends after
      K devices. Ctrl+C: finishes the present device and ends
  uart-setting ports [--port PORT]
      list the serial ports, one line each (device, description, state). Opens no port.
      --port and the port in Polly.ini as well (pseudo-terminals, links)

  PORT: number n (COMn, on Linux /dev/ttyS(n-1)), device name (ttyUSB0), absolute path
  ID: 1..247 (a blank before or after the number is a bad value)
  --log FILE     one line per frame sent and received (CSV, with the time, appended)
  --record FILE  one service record line per setting, test and device found (CSV, appended)
  -v      frames sent and received, in hex (standard error)
  --json  one JSON object per result (bad arguments too)
  --lang en|ko  language of the messages (default Korean; environment variable UART_SETTING_LANG)
  --help  this help
  --version  the version
  -v, --json, --lang may also come before the command

Exit codes:
  0  success
  1  no valid reply (silence, CRC error, wrong ID, exception reply; find: no device found)
  2  bad arguments (nothing was sent)
  3  the port cannot be opened (or was lost during find)
  4  set --verify, provision: the setting was confirmed, but the TEST at the new settings failed
     (provision: 1 when a device&apos;s setting was not confirmed)
</translation>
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
        <translation>Cannot write the record (%1): rows are missing from this time on</translation>
    </message>
</context>
<context>
    <name>CliResultWords</name>
    <message>
        <source>UART 설정변경 완료: %1</source>
        <translation>UART setting changed: %1</translation>
    </message>
    <message>
        <source>%1: 연결이 끊겼습니다</source>
        <translation>%1: connection lost</translation>
    </message>
    <message>
        <source>응답 없음</source>
        <translation>No reply</translation>
    </message>
    <message>
        <source>응답 오류: ID 또는 CRC 불일치</source>
        <translation>Bad reply: ID or CRC mismatch</translation>
    </message>
    <message>
        <source>예외 응답 %1</source>
        <translation>Exception reply %1</translation>
    </message>
    <message>
        <source>장치를 찾지 못했습니다: %1</source>
        <translation>No device found: %1</translation>
    </message>
    <message>
        <source>설정변경 미확인: 장치의 응답인지 어댑터의 에코인지 알 수 없음</source>
        <translation>Setting unconfirmed: cannot tell the device&apos;s response from the adapter&apos;s echo</translation>
    </message>
</context>
<context>
    <name>FindText</name>
    <message>
        <source>남은 시간 %1:%2</source>
        <translation>Time left %1:%2</translation>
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
        <translation>UART setting changed<byte value="xd"/>Please reconnect!</translation>
    </message>
    <message>
        <source>UART 설정변경 미확인<byte value="xd"/>통신TEST로 확인하세요!</source>
        <translation>UART setting unconfirmed<byte value="xd"/>Check with a communication test!</translation>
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
        <translation>No permission: may not read and write it</translation>
    </message>
    <message>
        <source>권한 없음: %1 그룹은 다시 로그인해야 적용됩니다</source>
        <translation>No permission: the %1 group applies after logging in again</translation>
    </message>
    <message>
        <source>권한 없음: %1 그룹 필요 (sudo usermod -aG %1 $USER 후 다시 로그인)</source>
        <translation>No permission: %1 group needed (sudo usermod -aG %1 $USER, then log in again)</translation>
    </message>
    <message>
        <source>포트가 비어 있습니다</source>
        <translation>The port is empty</translation>
    </message>
    <message>
        <source>포트 이름이 아닙니다</source>
        <translation>Not a port name</translation>
    </message>
    <message>
        <source>설정을 받아들이지 않습니다</source>
        <translation>Settings not accepted</translation>
    </message>
    <message>
        <source>DTR 을 끌 수 없습니다</source>
        <translation>Cannot turn DTR off</translation>
    </message>
    <message>
        <source>RTS 를 끌 수 없습니다</source>
        <translation>Cannot turn RTS off</translation>
    </message>
    <message>
        <source>사용 가능</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>사용 중: </source>
        <translation>In use: </translation>
    </message>
    <message>
        <source>다른 프로그램</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>사용 중: 다른 사용자의 프로그램 또는 시스템 서비스(ModemManager, brltty)일 수 있습니다</source>
        <translation>In use: perhaps another user&apos;s program or a system service (ModemManager, brltty)</translation>
    </message>
    <message>
        <source>없는 포트</source>
        <translation>No such port</translation>
    </message>
    <message>
        <source>시리얼 장치가 아닙니다</source>
        <translation>Not a serial device</translation>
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
        <translation>Device %1: %2 </translation>
    </message>
    <message>
        <source>설정 확인 안 됨: </source>
        <translation>setting not confirmed: </translation>
    </message>
    <message>
        <source>설정 완료, 통신 TEST 안 함</source>
        <translation>set, TEST not run</translation>
    </message>
    <message>
        <source>설정 완료, 통신 TEST 실패: </source>
        <translation>set, TEST failed: </translation>
    </message>
    <message>
        <source>설정 완료, 통신 TEST OK</source>
        <translation>set, TEST OK</translation>
    </message>
    <message>
        <source>요약 - 설정·확인 완료: %1, 확인 실패: %2, 설정 확인 안 됨: %3, 건너뛴 ID: %4</source>
        <translation>Summary - set and checked: %1, check failed: %2, setting not confirmed: %3, IDs skipped: %4</translation>
    </message>
    <message>
        <source>새 장치를 한 대 연결하세요: %1 에서 기다립니다</source>
        <translation>Connect one new device: waiting at %1</translation>
    </message>
    <message>
        <source>응답이 겹칩니다: 새 장치가 두 대 이상입니다. 한 대만 남기세요 (%1)</source>
        <translation>Replies overlap: more than one new device. Leave only one (%1)</translation>
    </message>
    <message>
        <source>: 설정하지 않습니다</source>
        <translation>: not set</translation>
    </message>
    <message>
        <source>받는 설정에 아직 장치가 있습니다: 앞의 장치를 떼세요 (%1)</source>
        <translation>A device still answers at the arrival setting: take the previous device off (%1)</translation>
    </message>
    <message>
        <source>ID %1: 이미 응답하는 장치가 있어 건너뜁니다 (%2, %3)</source>
        <translation>ID %1: a device already answers, skipped (%2, %3)</translation>
    </message>
    <message>
        <source>ID %1: 받는 설정의 ID 라 건너뜁니다</source>
        <translation>ID %1: the arrival setting&apos;s ID, skipped</translation>
    </message>
    <message>
        <source>줄 수 있는 ID 가 없습니다 (247 까지): 끝냅니다</source>
        <translation>No ID left to give (up to 247): ending</translation>
    </message>
    <message>
        <source>ID %1: 다시 주지 않습니다. 이 장치를 떼어 uart-setting find 로 설정을 확인하세요</source>
        <translation>ID %1: not given again. Take this device off and check its settings with uart-setting find</translation>
    </message>
    <message>
        <source>중지: 지금 장치를 마치고 끝냅니다 (한 번 더 누르면 주고받는 프레임만 마치고 끝냄)</source>
        <translation>Stop: finishing the present device, then ending (once more: ending after the frame in flight)</translation>
    </message>
    <message>
        <source>중지: 주고받는 프레임을 마치고 끝냅니다</source>
        <translation>Stop: ending after the frame in flight</translation>
    </message>
</context>
<context>
    <name>TFMfind</name>
    <message>
        <source>찾기 완료!</source>
        <translation>Search done!</translation>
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
        <translation>Setting being tried</translation>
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
        <translation>State</translation>
    </message>
    <message>
        <source>끝까지 찾기</source>
        <translation>Search all</translation>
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
        <translation>Close</translation>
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
        <translation>Cannot write the records. Rows are missing from this time on.</translation>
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
