// node validate_glb.cjs TOOLS_DIR FILE.glb
// Exit 0: no errors (warnings and infos counted on one line); 1: errors, listed;
// 77: the validator is not installed in TOOLS_DIR.
const fs = require('fs');
const path = require('path');

const [toolsDir, file] = process.argv.slice(2);
let validator;
try {
  validator = require(path.resolve(toolsDir, 'node_modules', 'gltf-validator'));
} catch (e) {
  console.log(`gltf-validator is not installed in ${toolsDir}`);
  process.exit(77);
}
validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {maxIssues: 0}).then(
    (report) => {
      const issues = report.issues;
      if (issues.numErrors > 0) {
        for (const m of issues.messages.filter((m) => m.severity === 0))
          console.log(`${m.code} ${m.pointer || ''}: ${m.message}`);
        process.exit(1);
      }
      console.log(`valid: ${issues.numWarnings} warnings, ${issues.numInfos} infos`);
      for (const m of issues.messages.filter((m) => m.severity === 1)) console.log(`warning ${m.code}: ${m.message}`);
      process.exit(0);
    },
    (error) => {
      console.log(`the validator failed: ${error}`);
      process.exit(1);
    });
