#include "UExcecoes.h"

#include "UAplicacao.h"
#include "UDM1.h"
#include "UUtilitarios.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/remote/SaveOutcome.h"

#include <QApplication>
#include <QDialog>

#include <cstdlib>

namespace vemo {

namespace {

constexpr QChar CR = u'\r';

// The text between the first two occurrences of a quote character; empty
// when there are fewer than two.
QString entreAspas(const QString& s, QChar aspa)
{
    const int a = s.indexOf(aspa);
    const int b = a < 0 ? -1 : s.indexOf(aspa, a + 1);
    return b < 0 ? QString() : s.mid(a + 1, b - a - 1);
}

using Texto = QString (*)(const QString& mensagem);

// One rule: the phrase sought, what it does, the text of its box (null: no
// box), and the phrase of the same error as the application server words it
// in Portuguese (server/core/DbErrors.h), sought as well.
struct Regra {
    const char16_t* frase;
    AcaoErro acao;
    Texto texto;
    const char16_t* fraseServidor = nullptr;
    // The phrase of the same error as this program's data layer words it in
    // Portuguese: its message names the field and says what to do, and is
    // shown as it is.
    const char16_t* fraseDados = nullptr;
};

// The text after the first of the phrases found in the message (upper case,
// accented letters too), from the second character after the phrase's end.
QString fDepoisDaFrase(const QString& m, std::initializer_list<const char16_t*> frases)
{
    const QString maiusculas = m.toUpper();
    for (const char16_t* f : frases) {
        const QString frase = QString::fromUtf16(f).toUpper();
        const int i = maiusculas.indexOf(frase);
        if (i >= 0)
            return maiusculas.mid(i + int(frase.size()) + 1);
    }
    return maiusculas;
}

#define TEXTO(s) [](const QString&) -> QString { return QStringLiteral(s); }

// The rules, in the order they are tried. The INI ... FIM rule (4) is
// handled before the table is read: it needs both markers.
const Regra kRegras[] = {
    /* 1 */ {u"Read error", AcaoErro::Reconectar, nullptr, u"Erro de leitura"},
    /* 2 */ {u"is not a valid date", AcaoErro::Mensagem, TEXTO("Data inválida, proceda a correção."), nullptr,
             u"não é uma data válida para o campo"},
    /* 3 */ {u"must have a value", AcaoErro::Mensagem,
             [](const QString& m) {
                 return QStringLiteral("É obrigatório o preenchimento do campo ") + entreAspas(m, u'\'') + u'.';
             },
             nullptr, u"Preencha o campo obrigatório"},
    /* 4 */ {u"INI", AcaoErro::Mensagem, nullptr},
    /* 5 */ {u"key violation", AcaoErro::Mensagem, TEXTO("Houve violação de Chave.  Registro já incluido."), nullptr,
             u"Violação de chave: o registro"},
    /* 6 */ {u"Input value", AcaoErro::Mensagem, TEXTO("Campo preenchido com valor não válido, proceda a correção.")},
    /* 7 */ {u"is not a valid time", AcaoErro::Mensagem, TEXTO("Hora inválida, proceda a correção."), nullptr,
             u"não é uma hora válida para o campo"},
    /* 8 */ {u"Erro ApplyUpdates", AcaoErro::Mensagem, TEXTO("Não foi possível salvar a modificação no banco de dados.")},
    /* 9 */ {u"is not a valid float", AcaoErro::Mensagem,
             [](const QString& m) {
                 return QStringLiteral("O valor  ") + entreAspas(m, u'\'') + QStringLiteral(" não é válido.");
             },
             nullptr, u"não é um número"},
    /* 10 */ {u"field value required", AcaoErro::Mensagem,
              [](const QString& m) {
                  QString campo;
                  for (const QString& rotulo : {QStringLiteral("column "), QStringLiteral("coluna ")}) {
                      const int inicio = m.indexOf(rotulo);
                      if (inicio < 0)
                          continue;
                      const int de = inicio + int(rotulo.size());
                      const int virgula = m.indexOf(u',', de);
                      campo = virgula < 0 ? m.mid(de) : m.mid(de, virgula - de);
                      break;
                  }
                  return QStringLiteral("Campo ") + campo + QStringLiteral(" deve ser preenchido.");
              },
              u"Valor obrigatório não informado"},
    /* 11 */ {u"ATTEMPT TO STORE DUPLICATE VALUE", AcaoErro::Mensagem, TEXTO("Não é permitido valor duplicado. ")},
    /* 12 */ {u"FOREIGN KEY", AcaoErro::Mensagem, TEXTO("Operação não permitida, registro vinculado em outra tabela."),
              u"Violação de chave estrangeira"},
    /* 13 */ {u"Provider not exported:", AcaoErro::Mensagem,
              [](const QString& m) {
                  return m + CR + QStringLiteral("Versão do servidor de aplicação incompatível com a Aplicação");
              },
              u"Provedor não exportado"},
    /* 14 */ {u"SQL Server Error: Column unknown", AcaoErro::MensagemFechaPrincipal,
              [](const QString& m) {
                  return m + CR + QStringLiteral("Versão do banco de dados incompatível com a Aplicação");
              },
              u"Coluna desconhecida no banco de dados"},
    /* 15 */ {u"VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT", AcaoErro::Mensagem,
              [](const QString& m) {
                  // From 2 characters after the phrase's last one.
                  return QStringLiteral("Registro Duplicado\r\n")
                         + fDepoisDaFrase(m, {u"VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT",
                                              u"Violação de chave primária ou única"})
                               .left(100);
              },
              u"Violação de chave primária ou única"},
    /* 16 */ {u"SQLCONNECTION PROPERTY REQUIRED FOR THIS OPERATION", AcaoErro::Reconectar, nullptr,
              u"Sem conexão com o servidor de aplicação para esta operação"},
    /* 17 */ {u"INVALID VARIANT OPERATION", AcaoErro::Reconectar, nullptr},
    /* 18 */ {u"MUST APPLY UPDATES BEFORE REFRESHING DATA", AcaoErro::Mensagem,
              TEXTO("É necessário aplicara as alterações antes de atualizar os dados"), nullptr,
              u"Grave as alterações antes de atualizar os dados"},
    /* 19 */ {u"FALHA CATASTRóFICA", AcaoErro::Reconectar, nullptr},
    /* 20 */ {u"FALHA CATASTROFICA", AcaoErro::Reconectar, nullptr},
    /* 21 */ {u"FALHA INESPERADA", AcaoErro::Reconectar, nullptr},
    /* 22 */ {u"CATASTROPHIC FAILURE", AcaoErro::Reconectar, nullptr},
    /* 23 */ {u"PARENTCONNECTION IS NOT ASSIGNED", AcaoErro::Reconectar, nullptr},
    /* 24 */ {u"dbExpress Error: [0x0015]: Connection failed", AcaoErro::MensagemEncerra,
              [](const QString& m) {
                  return QStringLiteral("O servidor ") + entreAspas(m, u'"')
                         + QStringLiteral(" não pode ser acessado.\r"
                                          "Este problema pode estar ocorrendo por problemas na conexão\r"
                                          "desta estação com a rede, ou por problemas de configuração ou firewals.\r"
                                          "Esta Aplicação será finalizada. Contate o suporte mais próximo.");
              },
              u"Falha na conexão: não foi possível acessar o servidor"},
    /* 25 */ {u"missing database", AcaoErro::MensagemEncerra,
              TEXTO(" Banco de Dados não encontrado.\r Tente novamente em alguns instantes ou\r entre em contato com"
                    " sua equipe técnica,\r provável problema de conexão com a rede.\r O programa será fechado.")},
    /* 26 */ {u"ERROR READING FROM SOCKET", AcaoErro::Reconectar, nullptr},
    /* 27 */ {u"WINDOWS SOCKET ERROR:", AcaoErro::SuspendeEReconecta, nullptr},
    /* 28 */ {u"COULD NOT PARSE SQL TIMESTAMP STRING", AcaoErro::Mensagem, TEXTO("Data Inválida\rProceda a Correção")},
    /* 29 */ {u"THE RPC SERVER IS UNAVAILABLE", AcaoErro::Reconectar, nullptr},
    /* 30 */ {u"Arquivo de configuração da conexão inexistente", AcaoErro::MensagemEncerra,
              TEXTO("Arquivo de configuração da conexão inexistente")},
    /* 31 */ {u"Erro na coxão com o banco de dados. Possiveis Causas:", AcaoErro::MensagemEncerra,
              TEXTO("Erro na coxão com o banco de dados.")},
};

#undef TEXTO

constexpr int kRegraMarcadores = 4;

// Closes every open dialog, as the main window's pFechaForms closes every
// form but itself.
void fechaDialogos()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            d->QDialog::done(mrCancel);
    }
}

// The connection opened again after a save whose outcome is unknown, every
// form and its datasets kept; when it does not open at once, the usual
// reconnection with its questions.
void reconectaMantendoForms(TDM1& dm)
{
    if (dm.SQLConn->Connected())
        return;
    {
        CursorEspera cursor;
        try {
            dm.SQLConn->Open();
        } catch (...) {
        }
    }
    if (!dm.SQLConn->Connected())
        dm.pReconectar();
}

} // namespace

QString fMaiusculasAscii(const QString& sTexto)
{
    QString s = sTexto;
    for (QChar& c : s) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return s;
}

TratamentoErro fTrataErro(const QString& sMensagem)
{
    // The server ended the user's login session (a log-out elsewhere, a new
    // password, a block): the connection is gone for good, as the
    // reconnection would find; the user is told and the program ends.
    if (sMensagem.contains(remote::kSessionEnded))
        return {1, AcaoErro::MensagemFechaPrincipal, remote::kSessionEnded};
    if (sMensagem.contains(remote::kSaveNotConfirmed))
        return {1, AcaoErro::MensagemMantemForms, fTextoDoErro(sMensagem)};
    const QString maiusculas = fMaiusculasAscii(sMensagem);
    int numero = 0;
    for (const Regra& r : kRegras) {
        ++numero;
        if (numero == kRegraMarcadores) {
            QString texto;
            if (fEntreMarcadores(sMensagem, texto))
                return {numero, AcaoErro::Mensagem, texto};
            continue;
        }
        const auto achou = [&maiusculas](const char16_t* frase) {
            return frase && maiusculas.contains(fMaiusculasAscii(QString::fromUtf16(frase)));
        };
        const bool dosDados = !achou(r.frase) && !achou(r.fraseServidor) && achou(r.fraseDados);
        if (!achou(r.frase) && !achou(r.fraseServidor) && !dosDados)
            continue;
        if (dosDados)
            return {numero, r.acao, fTextoDoErro(sMensagem)};
        TratamentoErro t{numero, r.acao, r.texto ? r.texto(sMensagem) : QString()};
        // A failed connect ends the program only when the host could not be
        // reached at all; other failed connects are dropped.
        if (numero == 24 && !achou(r.fraseServidor)
            && !sMensagem.contains(QStringLiteral("SQL Server Error: Unable to complete network request to host")))
            t = {numero, AcaoErro::Ignora, QString()};
        return t;
    }
    return {32, AcaoErro::Mensagem, QStringLiteral("Ocorreu o seguinte erro: \r") + sMensagem.toUpper()};
}

AcoesAplicacao& acoesAplicacao()
{
    static AcoesAplicacao acoes{
        [](int) {},
        fechaDialogos,
        pTerminaAplicacao,
        pTerminaAplicacao,
        [] { std::_Exit(1); },
    };
    return acoes;
}

void TDM1::ApplicationEventsException(const std::exception_ptr& error)
{
    const TratamentoErro t = fTrataErro(ExceptionMessage(error));
    AcoesAplicacao& acoes = acoesAplicacao();
    switch (t.acao) {
    case AcaoErro::Mensagem:
        MsgBox(t.mensagem);
        break;
    case AcaoErro::Reconectar:
        pReconectar();
        break;
    case AcaoErro::MensagemMantemForms:
        MsgBox(t.mensagem);
        reconectaMantendoForms(*this);
        break;
    case AcaoErro::SuspendeEReconecta:
        acoes.SetTagLembretes(1);
        pReconectar();
        break;
    case AcaoErro::MensagemFechaPrincipal:
        MsgBox(t.mensagem);
        acoes.FechaPrincipal();
        break;
    case AcaoErro::MensagemEncerra:
        MsgBox(t.mensagem);
        acoes.Encerra();
        break;
    case AcaoErro::Ignora:
        break;
    }
}

void TDM1::pReconectar()
{
    CloseServer();
    if (Confirma(QStringLiteral("Falha na conexão com o servidor. Deseja tentar conectar novamente?"))) {
        for (;;) {
            QString recusa; // the server's reason, when it refused the connection
            bool sessaoEncerrada = false;
            {
                CursorEspera cursor;
                // The server ended the user's login session: no retry brings
                // it back. Any other failure: the question below tells the
                // user, with the server's reason when it refused the
                // connection.
                try {
                    SQLConn->Open();
                } catch (const Exception& e) {
                    sessaoEncerrada = e.message().contains(remote::kSessionEnded);
                    if (!sessaoEncerrada)
                        recusa = fMensagemDoServidor(e.message());
                } catch (...) {
                    sessaoEncerrada = ExceptionMessage(std::current_exception()).contains(remote::kSessionEnded);
                }
            }
            if (SQLConn->Connected())
                break;
            if (sessaoEncerrada) {
                MsgBox(remote::kSessionEnded);
                break;
            }
            if (!Confirma(QStringLiteral("Falha na conexão com o servidor do prestador ") + SQLConn->HostName() + u':'
                          + QString::number(SQLConn->Port()) + u'.'
                          + (recusa.isEmpty() ? QStringLiteral(" ") : CR + recusa + CR)
                          + QStringLiteral("Deseja tentar conectar novamente?")))
                break;
        }
    }
    AcoesAplicacao& acoes = acoesAplicacao();
    if (SQLConn->Connected()) {
        acoes.SetTagLembretes(0);
        acoes.pFechaForms();
    } else {
        acoes.Termina();
    }
}

} // namespace vemo
