@echo off
rem A BBS event that writes a fresh maxim into the screens: call it from the board's nightly
rem event (or its maintenance batch file) with CALL C:\BBS\SAGMAX\SAGEVENT.BAT. It finds
rem sagmax.exe beside itself, wherever the zip was unpacked. Change TEXTDIR to your own: sagmax
rem runs in the text folder that holds sagmax.cfg, sagmax.dat and sagmax.nfo.
setlocal
set SAGMAX=%~dp0sagmax.exe
set TEXTDIR=C:\BBS\TEXT

if not exist "%SAGMAX%" goto noprogram
rem The folder is tested first: Wine's cmd runs what follows || even after a good pushd.
if not exist "%TEXTDIR%\" goto nofolder
pushd "%TEXTDIR%"
rem Standard error is a file here, so sagmax writes the cause of a failure into it.
"%SAGMAX%" 2> sagmax.err
set STATUS=%ERRORLEVEL%
rem sagmax ends its lines with LF alone, as on every system; ECHO writes each again with
rem the CR LF that Windows programs expect (a cause is never empty, nor begins with ";").
if exist sagmax.tmp del sagmax.tmp
for /f "usebackq delims=" %%L in ("sagmax.err") do echo %%L>> sagmax.tmp
if exist sagmax.tmp move /y sagmax.tmp sagmax.err >nul
popd

if %STATUS%==0 goto done
if %STATUS%==130 goto stopped
echo sagmax failed with status %STATUS%:
type "%TEXTDIR%\sagmax.err"
goto done

:stopped
echo sagmax was stopped with Ctrl-Break; yesterday's screens stay.
goto done

:noprogram
echo sagmax.exe is not beside this batch file (%~dp0).
set STATUS=1
goto done

:nofolder
echo The text folder %TEXTDIR% is missing.
set STATUS=1

:done
endlocal & exit /b %STATUS%
