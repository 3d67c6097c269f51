// The files of the folders whose files belong to records: an employee's
// digitised record (Funcionarios\ID_Func<n>\Prontuario_Anexo, one file per
// Pront_Anexo row) and a client's exam results
// (Documentos\ID_CLI<n>\Atendimentos\Resultado_De_Exame, pages of an exam of
// an attendance). A file is written only as a PDF or a JPEG matching its
// name, and read, written or deleted only when its name names a record of the
// folder's owner that the user reaches (the attendance's company among his);
// a refusal writes and deletes nothing.

#include "core/LoginTestSupport.h"
#include "InProcessServer.h"

#include "platform/remote/RemoteConnection.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vemo;
using namespace vemo::testing;
using remote::RemoteConnection;
using remote::Value;

namespace {

const QString kSenha = QStringLiteral("s3nh@");
constexpr int kUsuario = 71; // a supervisor of company 1, not linked to company 2
const QString kProntuario = QStringLiteral("Funcionarios\\ID_Func8502\\Prontuario_Anexo");
const QString kResultados = QStringLiteral("Documentos\\ID_CLI8501\\Atendimentos\\Resultado_De_Exame");
const QByteArray kPdf = QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n%%EOF\n");
const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9", 24);

QString recusaRegistro(const QString& pasta, const QString& nome, const QString& registro)
{
    return QStringLiteral("O arquivo %1\\%2 não corresponde a %3. Atualize a lista, confira o registro e tente"
                          " novamente.")
        .arg(pasta, nome, registro);
}

const QString kDocumento = QStringLiteral("um documento não excluído do prontuário digitalizado deste funcionário"
                                          " (nome esperado: <nº do documento>.pdf ou .jpg)");
const QString kExame = QStringLiteral("um exame de um atendimento desta empresa (nome esperado: <nº do"
                                      " atendimento>_<nº do exame>_Pag<1 a 10>.pdf ou .jpg)");
const QString kEmpresa2 = QStringLiteral("Você não está habilitado(a) na empresa 2");

QString recusaConteudo(const QString& pasta, const QString& nome, const char* tipo)
{
    return QStringLiteral("O arquivo %1\\%2 não foi gravado: seu conteúdo não é de um arquivo %3. Envie um"
                          " documento PDF (.pdf) ou uma imagem JPEG (.jpg) com a extensão correta.")
        .arg(pasta, nome, QString::fromLatin1(tipo));
}

class ArquivosDeRegistros : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new TestServer;
        ASSERT_NO_THROW(server->start());
        QSqlDatabase db = server->database();
        test::criaUsuario(db, {kUsuario, QStringLiteral("arquivista"), kSenha, 1});
        test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (8501, 'Cliente',"
                                         " 1, 0), (8502, 'Funcionário', 0, 0), (8503, 'Outro', 0, 0)"));
        test::execSql(db, QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (8501, 8502),"
                                         " (8501, 8503)"));
        // 8511 of company 1, 8512 of company 2; each with the exam 2.
        test::execSql(db, QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente,"
                                         " ID_Funcionario, Tipo_Exame, Atendimento, ID_Local, Lota_Nova, Status,"
                                         " Resultado, Cod_Senha, eSocial, ID_Usu_Cad) VALUES"
                                         " (8511, 1, 8501, 8502, 3, 0, 0, 1, 0, 0, 'A1', 1, 71),"
                                         " (8512, 2, 8501, 8502, 3, 0, 0, 1, 0, 0, 'A2', 1, 71)"));
        test::execSql(db, QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame) VALUES (8511, 2),"
                                         " (8512, 2)"));
        // 8521 by hand, 8522 by the attendance of company 2, 8523 withdrawn,
        // 8524 of the other employee.
        test::execSql(db, QStringLiteral("INSERT INTO Pront_Anexo (ID_ProntAnexo, ID_Cliente, ID_Funcionario,"
                                         " ID_Atendimento, Descricao, Dta_Docto, Tipo_Docto, Status) VALUES"
                                         " (8521, 8501, 8502, NULL, 'Ficha', CURRENT_DATE, 1, 0),"
                                         " (8522, 8501, 8502, 8512, 'Exame', CURRENT_DATE, 2, 0),"
                                         " (8523, 8501, 8502, NULL, 'Excluído', CURRENT_DATE, 1, 2),"
                                         " (8524, 8501, 8503, NULL, 'Outro', CURRENT_DATE, 1, 0)"));
        c = test::logado(*server, QStringLiteral("arquivista"), kSenha).release();
    }
    static void TearDownTestSuite()
    {
        delete c;
        c = nullptr;
        delete server;
        server = nullptr;
    }

    static QString envia(const QString& pasta, const QString& nome, const QByteArray& bytes)
    {
        const QString m = test::erro([&] {
            c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fUpLoadFileServer"),
                    {Value::text(pasta), Value::text(nome), Value::bytes(bytes)});
        });
        return m == QStringLiteral("(no error)") ? QString() : m;
    }
    static QString baixa(const QString& pasta, const QString& nome, QByteArray* bytes = nullptr)
    {
        const QString m = test::erro([&] {
            const QList<Value> r = c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fDownLoadFileServer"),
                                           {Value::text(pasta), Value::text(nome)});
            if (bytes)
                *bytes = r.value(1).toBytes();
        });
        return m == QStringLiteral("(no error)") ? QString() : m;
    }
    static QString exclui(const QString& pasta, const QString& nome)
    {
        const QString m = test::erro([&] {
            c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fDelFileServer"),
                    {Value::text(pasta), Value::text(nome)});
        });
        return m == QStringLiteral("(no error)") ? QString() : m;
    }
    static void sql(const QString& comando)
    {
        test::execSql(server->database(), comando);
    }

    static inline TestServer* server = nullptr;
    static inline RemoteConnection* c = nullptr;
};

// What is written: a PDF or a JPEG as its name says, of a record of the
// folder's owner that the user reaches.
TEST_F(ArquivosDeRegistros, AnUploadNeedsTheRightContentAndARecordTheUserReaches)
{
    const QString outroCliente = QStringLiteral("Documentos\\ID_CLI8599\\Atendimentos\\Resultado_De_Exame");
    const QString outroFuncionario = QStringLiteral("Funcionarios\\ID_Func8503\\Prontuario_Anexo");
    const struct {
        QString pasta;
        const char* nome;
        QByteArray bytes;
        QString recusa; // empty: written; else the message contains it
    } casos[] = {
        {kProntuario, "8521.pdf", kPdf, QString()},
        {kProntuario, "8521.jpg", kJpeg, QString()},
        {outroFuncionario, "8524.pdf", kPdf, QString()},
        {kProntuario, "8521.pdf", kJpeg, recusaConteudo(kProntuario, QStringLiteral("8521.pdf"), "PDF")},
        {kProntuario, "8521.jpg", kPdf, recusaConteudo(kProntuario, QStringLiteral("8521.jpg"), "JPEG")},
        {kProntuario, "8521.pdf", QByteArray("texto qualquer"),
         recusaConteudo(kProntuario, QStringLiteral("8521.pdf"), "PDF")},
        {kProntuario, "8521.pdf", QByteArray(), recusaConteudo(kProntuario, QStringLiteral("8521.pdf"), "PDF")},
        {kProntuario, "8521.PDF", kPdf, recusaRegistro(kProntuario, QStringLiteral("8521.PDF"), kDocumento)},
        {kProntuario, "8521.png", kPdf, recusaRegistro(kProntuario, QStringLiteral("8521.png"), kDocumento)},
        {kProntuario, "a8521.pdf", kPdf, recusaRegistro(kProntuario, QStringLiteral("a8521.pdf"), kDocumento)},
        {kProntuario, "8523.pdf", kPdf, recusaRegistro(kProntuario, QStringLiteral("8523.pdf"), kDocumento)},
        {kProntuario, "8524.pdf", kPdf, recusaRegistro(kProntuario, QStringLiteral("8524.pdf"), kDocumento)},
        {kProntuario, "8599.pdf", kPdf, recusaRegistro(kProntuario, QStringLiteral("8599.pdf"), kDocumento)},
        {kProntuario, "8522.pdf", kPdf, kEmpresa2},
        {kResultados, "8511_2_Pag1.pdf", kPdf, QString()},
        {kResultados, "8511_2_Pag10.jpg", kJpeg, QString()},
        {kResultados, "8511_2_Pag2.jpg", kPdf, recusaConteudo(kResultados, QStringLiteral("8511_2_Pag2.jpg"), "JPEG")},
        {kResultados, "8511_2_Pag11.pdf", kPdf, recusaRegistro(kResultados, QStringLiteral("8511_2_Pag11.pdf"), kExame)},
        {kResultados, "8511_2_Pag0.pdf", kPdf, recusaRegistro(kResultados, QStringLiteral("8511_2_Pag0.pdf"), kExame)},
        {kResultados, "8511_2.pdf", kPdf, recusaRegistro(kResultados, QStringLiteral("8511_2.pdf"), kExame)},
        {kResultados, "8511_3_Pag1.pdf", kPdf, recusaRegistro(kResultados, QStringLiteral("8511_3_Pag1.pdf"), kExame)},
        {outroCliente, "8511_2_Pag1.pdf", kPdf, recusaRegistro(outroCliente, QStringLiteral("8511_2_Pag1.pdf"), kExame)},
        {kResultados, "8512_2_Pag1.pdf", kPdf, kEmpresa2},
    };
    for (const auto& k : casos) {
        const QString nome = QString::fromLatin1(k.nome);
        SCOPED_TRACE((k.pasta + u'\\' + nome).toStdString());
        // What the folder held before: a refusal leaves it.
        QByteArray antes;
        const bool existia = baixa(k.pasta, nome, &antes).isEmpty();
        const QString m = envia(k.pasta, nome, k.bytes);
        if (k.recusa.isEmpty()) {
            EXPECT_EQ(m, QString());
            QByteArray depois;
            EXPECT_EQ(baixa(k.pasta, nome, &depois), QString());
            EXPECT_EQ(depois, k.bytes);
            continue;
        }
        EXPECT_TRUE(m.contains(k.recusa)) << m.toStdString();
        if (existia) {
            QByteArray depois;
            EXPECT_EQ(baixa(k.pasta, nome, &depois), QString());
            EXPECT_EQ(depois, antes);
        }
    }
    // Nothing of the refused names reached the store.
    const QDir raiz(server->dataDir() + QStringLiteral("/files"));
    for (const char* arquivo : {"Funcionarios/ID_Func8502/Prontuario_Anexo/8522.pdf",
                                "Funcionarios/ID_Func8502/Prontuario_Anexo/8523.pdf",
                                "Funcionarios/ID_Func8502/Prontuario_Anexo/8521.png",
                                "Documentos/ID_CLI8501/Atendimentos/Resultado_De_Exame/8512_2_Pag1.pdf",
                                "Documentos/ID_CLI8501/Atendimentos/Resultado_De_Exame/8511_2_Pag2.jpg"})
        EXPECT_FALSE(raiz.exists(QString::fromLatin1(arquivo))) << arquivo;
}

// Reading and deleting ask the same owner: a withdrawn document's file and an
// exam of an attendance moved to another company stay, unread.
TEST_F(ArquivosDeRegistros, ReadAndDeleteAskTheSameOwner)
{
    ASSERT_EQ(envia(kProntuario, QStringLiteral("8521.pdf"), kPdf), QString());
    ASSERT_EQ(envia(kResultados, QStringLiteral("8511_2_Pag3.pdf"), kPdf), QString());
    sql(QStringLiteral("UPDATE Pront_Anexo SET Status = 2 WHERE ID_ProntAnexo = 8521"));
    sql(QStringLiteral("UPDATE Atendimentos SET ID_Empresa = 2 WHERE ID_Atendimento = 8511"));
    const QString documento = recusaRegistro(kProntuario, QStringLiteral("8521.pdf"), kDocumento);
    EXPECT_TRUE(baixa(kProntuario, QStringLiteral("8521.pdf")).contains(documento));
    EXPECT_TRUE(exclui(kProntuario, QStringLiteral("8521.pdf")).contains(documento));
    EXPECT_TRUE(baixa(kResultados, QStringLiteral("8511_2_Pag3.pdf")).contains(kEmpresa2));
    EXPECT_TRUE(exclui(kResultados, QStringLiteral("8511_2_Pag3.pdf")).contains(kEmpresa2));
    // Given back, both are read as they were and may be deleted.
    sql(QStringLiteral("UPDATE Pront_Anexo SET Status = 0 WHERE ID_ProntAnexo = 8521"));
    sql(QStringLiteral("UPDATE Atendimentos SET ID_Empresa = 1 WHERE ID_Atendimento = 8511"));
    QByteArray bytes;
    EXPECT_EQ(baixa(kProntuario, QStringLiteral("8521.pdf"), &bytes), QString());
    EXPECT_EQ(bytes, kPdf);
    EXPECT_EQ(baixa(kResultados, QStringLiteral("8511_2_Pag3.pdf"), &bytes), QString());
    EXPECT_EQ(bytes, kPdf);
    EXPECT_EQ(exclui(kResultados, QStringLiteral("8511_2_Pag3.pdf")), QString());
    EXPECT_FALSE(baixa(kResultados, QStringLiteral("8511_2_Pag3.pdf")).isEmpty());
}

} // namespace
