// The kernel's clock ticks per second, in which /proc reports processor time.
import {execFileSync} from 'node:child_process';

export const clockTick = Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;
