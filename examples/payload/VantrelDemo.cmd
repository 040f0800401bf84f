@echo off
rem The Vantrel demo application: it only shows where it lives.
echo Vantrel Demo is installed in %~dp0
type "%~dp0readme.txt"
pause
