// The interface's package identity; the page reads only the version.
import { version } from '../../package.json';

export const APP_VERSION: string = version;
