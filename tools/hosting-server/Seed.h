#pragma once

#include <QString>

namespace hosting {

class Database;

// Creates the projects, courses and learners a JSON file lists:
//   {"projects": [{"path": "demo",
//                  "courses": [{"id": "1", "name": "Sample course"}],
//                  "users": [{"name": "learner", "email": "learner@example.com",
//                             "password": "at least 8 characters", "changePassword": false}]}]}
// Learners that exist already keep their password. Answers an empty text, or what is wrong
// (the file is read whole before anything is written).
QString seed(Database &database, const QString &file, int hashIterations);

} // namespace hosting
