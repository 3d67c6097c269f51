#include "UGera_CNABRegras.h"
#include "UFinanceiroRegras.h"

#include "bankcollection/cobranca/bkCampos.h"

#include <QLocale>
#include <QSet>

namespace vemo::finance {

using namespace cobranca;

QString fTextoLinha(const ClientDataSet* c, const char* campo)
{
    const Field* f = c && c->Active() ? c->FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsString() : QString();
}

int fInteiroLinha(const ClientDataSet* c, const char* campo)
{
    const Field* f = c && c->Active() ? c->FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

namespace {

QDate dataLinha(const ClientDataSet* c, const char* campo)
{
    const Field* f = c ? c->FindField(QString::fromLatin1(campo)) : nullptr;
    return !f || f->IsNull() ? QDate() : f->AsDate();
}

Currency moedaLinha(const ClientDataSet* c, const char* campo)
{
    const Field* f = c ? c->FindField(QString::fromLatin1(campo)) : nullptr;
    return !f || f->IsNull() ? Currency() : f->AsCurrency();
}

} // namespace

QString fNumeroTexto(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(qint64(d)) : v.toString().trimmed();
}

QString fDocumentoParcela(const QString& sNro_Docto, const QString& sParcela)
{
    const QString documento = sNro_Docto.trimmed();
    const QString parcela = sParcela.trimmed();
    if (parcela.isEmpty() || documento.endsWith(u'-' + parcela))
        return documento;
    return documento + u'-' + parcela;
}

QList<FieldDef> fCamposSelecao(const QList<FieldDef>& resultado)
{
    QList<FieldDef> campos;
    for (const FieldDef& f : resultado)
        if (f.name.compare(QLatin1String("Email_Copia"), Qt::CaseInsensitive) != 0)
            campos << f;
    return campos;
}

int fAcrescentaSelecao(DataPacket& selecao, const DataPacket& resultado, const QList<int>& linhas, Currency& vTotal)
{
    // Where each field of the selection lies in the result; the rows go over
    // whole when both have the same fields.
    QList<int> origem;
    bool iguais = selecao.fields.size() == resultado.fields.size();
    for (int c = 0; c < selecao.fields.size(); ++c) {
        origem << resultado.fieldIndex(selecao.fields[c].name);
        iguais = iguais && origem.back() == c;
    }
    const int sTit = selecao.fieldIndex(QStringLiteral("ID_Titulo")), sParc = selecao.fieldIndex(QStringLiteral("Parcela"));
    const int rTit = resultado.fieldIndex(QStringLiteral("ID_Titulo")), rParc = resultado.fieldIndex(QStringLiteral("Parcela"));
    const int rValor = resultado.fieldIndex(QStringLiteral("Vlr_Liquido"));
    QSet<QPair<int, int>> chaves;
    chaves.reserve(qsizetype(selecao.rows.size() + size_t(linhas.size())));
    for (const Row& r : selecao.rows)
        chaves.insert({r.value(sTit).toInt(), r.value(sParc).toInt()});
    int n = 0;
    for (const int i : linhas) {
        if (i < 0 || size_t(i) >= resultado.rows.size())
            continue;
        const Row& r = resultado.rows[size_t(i)];
        const QPair<int, int> k(r.value(rTit).toInt(), r.value(rParc).toInt());
        if (chaves.contains(k))
            continue;
        chaves.insert(k);
        if (iguais) {
            selecao.rows.push_back(r);
        } else {
            Row linha(selecao.fields.size());
            for (int c = 0; c < origem.size(); ++c)
                if (origem[c] >= 0)
                    linha[c] = r.value(origem[c]);
            selecao.rows.push_back(std::move(linha));
        }
        const QVariant v = r.value(rValor);
        vTotal += v.isValid() && !v.isNull() ? v.value<Currency>() : Currency();
        ++n;
    }
    return n;
}

ParcelaRemessa fParcelaRemessa(const ClientDataSet* c)
{
    ParcelaRemessa p;
    p.iID_Titulo = fInteiroLinha(c, "ID_Titulo");
    p.iParcela = fInteiroLinha(c, "Parcela");
    p.sNro_Docto = fNumeroTexto(c->FieldByName(QStringLiteral("Nro_Docto"))->Value());
    p.sNome_Cliente = fTextoLinha(c, "Nome_Cliente");
    p.sCNPJ = fTextoLinha(c, "CNPJ");
    p.iTipo_Pessoa = fInteiroLinha(c, "Tipo_Pessoa");
    p.sTipo_End = fTextoLinha(c, "Tipo_End");
    p.sEndereco = fTextoLinha(c, "Endereco");
    p.sEnd_Nro = fTextoLinha(c, "End_Nro");
    p.sBairro = fTextoLinha(c, "Bairro");
    p.sComplemento = fTextoLinha(c, "Complemento");
    p.sCep = SomenteDigitos(fTextoLinha(c, "Cep"));
    p.sUF = fTextoLinha(c, "UF");
    p.sNome_Municipio = fTextoLinha(c, "Nome_Municipio");
    p.sEmail = fTextoLinha(c, "Email");
    p.dDta_Emissao = dataLinha(c, "Dta_Emissao");
    p.dDta_Vencimento = dataLinha(c, "Dta_Vencimento");
    p.sCod_Carteira = fTextoLinha(c, "Cod_Carteira");
    p.sCod_Variacao = fTextoLinha(c, "Cod_Variacao");
    p.sNosso_Numero = fNumeroTexto(c->FieldByName(QStringLiteral("Nosso_Numero"))->Value());
    p.vVlr_Liquido = moedaLinha(c, "Vlr_Liquido");
    p.iAceite_Docto = fInteiroLinha(c, "Aceite_Docto");
    p.iImpr_Boleto = fInteiroLinha(c, "Impr_Boleto");
    p.iID_EspecieDocumento = fInteiroLinha(c, "ID_EspecieDocumento");
    return p;
}

int fContadorDiaRemessa(int iNro_RemessaDia, const QDate& dDta_Remessa, const QDate& dHoje)
{
    if (iNro_RemessaDia < 1 || !dDta_Remessa.isValid() || dHoje > dDta_Remessa)
        return 1;
    return iNro_RemessaDia + 1;
}

QString fMsgLimiteRemessas748()
{
    return QStringLiteral("Este banco tem um limite máximo de 10 remessas por dia.");
}

bool fNomePorContador(const QString& sCod_Banco)
{
    return sCod_Banco == QLatin1String("237") || sCod_Banco == QLatin1String("748");
}

QString fNomeArquivoRemessa(const QString& sCod_Banco, int iContador, const QString& sCed_Codigo,
                            const QString& sCed_Digito, const QDateTime& dServidor)
{
    const QDate dia = dServidor.date();
    if (sCod_Banco == QLatin1String("237"))
        return QStringLiteral("CB") + dia.toString(QStringLiteral("ddMM"))
               + QStringLiteral("%1").arg(iContador, 2, 10, QLatin1Char('0')) + QStringLiteral(".REM");
    if (sCod_Banco == QLatin1String("748")) {
        const QString mes = QLocale(QLocale::Portuguese, QLocale::Brazil).monthName(dia.month(), QLocale::LongFormat);
        return (sCed_Codigo + sCed_Digito).trimmed().left(5) + mes.left(1).toUpper() + dia.toString(QStringLiteral("dd"))
               + (iContador == 1 ? QStringLiteral(".CRM") : QStringLiteral(".RM") + QString::number(iContador));
    }
    return dServidor.toString(QStringLiteral("ddMMhhmm")) + QStringLiteral(".TXT");
}

QString fNomeArquivoLivre(const QString& sCod_Banco, const QDateTime& dServidor,
                          const std::function<bool(const QString&)>& bExiste)
{
    QDateTime hora = dServidor;
    QString nome = fNomeArquivoRemessa(sCod_Banco, 0, QString(), QString(), hora);
    // A day has 1440 minutes: past them every name of the pattern is taken.
    for (int i = 0; i < 1440 && bExiste(nome); ++i) {
        hora = hora.addSecs(60);
        nome = fNomeArquivoRemessa(sCod_Banco, 0, QString(), QString(), hora);
    }
    return nome;
}

TTipoInscricao fTipoInscricao(int iTipo_Pessoa)
{
    return iTipo_Pessoa == 0 ? tiPessoaFisica : iTipo_Pessoa == 1 ? tiPessoaJuridica : tiOutro;
}

std::optional<TEspecieDocumento> fEspecieDocumento(int iID_EspecieDocumento)
{
    if (iID_EspecieDocumento < 1 || iID_EspecieDocumento > 31)
        return std::nullopt;
    if (iID_EspecieDocumento == 10)
        return edDuplicataMercantialIndicacao;
    if (iID_EspecieDocumento == 11)
        return edDuplicataMercantil;
    return TEspecieDocumento(iID_EspecieDocumento - 1);
}

EncargoTitulo fEncargoTitulo(Currency vTaxa, int iUnidade, Currency vVlr_Liquido)
{
    if (iUnidade == 1)
        return {vTaxa, 1};
    return {(vTaxa * vVlr_Liquido / 100).rounded(2), 1};
}

QString fRuaSacado(const QString& sTipo_End, const QString& sEndereco)
{
    return sTipo_End.trimmed().isEmpty() ? sEndereco : sTipo_End + QStringLiteral(", ") + sEndereco;
}

void pPreencheTituloRemessa(TbkTitulo& t, const ContaRemessa& conta, const ConfigRemessa& cfg, const ParcelaRemessa& p)
{
    t.Cedente.Nome = conta.sNome_Cedente;
    t.Cedente.NumeroCPFCGC = conta.sCNPJ;
    t.Cedente.TipoInscricao = fTipoInscricao(conta.iTipo_Pessoa);
    t.Cedente.CodigoCedente = conta.sCed_Codigo;
    t.Cedente.DigitoCodigoCedente = conta.sCed_Digito;
    t.Cedente.ContaBancaria.CodigoAgencia = conta.sAg_Codigo;
    t.Cedente.ContaBancaria.DigitoAgencia = conta.sAg_Digito;
    t.Cedente.ContaBancaria.NumeroConta = conta.sCta_Numero;
    t.Cedente.ContaBancaria.DigitoConta = conta.sCta_Digito;
    t.Cedente.ContaBancaria.Banco.SetCodigo(conta.sCod_Banco);
    t.Carteira = p.sCod_Carteira;
    t.CarteiraVariacao = p.sCod_Variacao;
    t.NumeroConvenio = conta.sNro_Contrato;

    t.Sacado.Nome = p.sNome_Cliente;
    t.Sacado.NumeroCPFCGC = p.sCNPJ;
    t.Sacado.TipoInscricao = fTipoInscricao(p.iTipo_Pessoa);
    t.Sacado.TipoInscricaoSacador = t.Sacado.TipoInscricao;
    t.Sacado.Endereco.Rua = fRuaSacado(p.sTipo_End, p.sEndereco);
    t.Sacado.Endereco.Numero = p.sEnd_Nro;
    t.Sacado.Endereco.Bairro = p.sBairro;
    t.Sacado.Endereco.Complemento = p.sComplemento;
    t.Sacado.Endereco.CEP = p.sCep;
    t.Sacado.Endereco.Cidade = p.sNome_Municipio;
    t.Sacado.Endereco.Estado = p.sUF;
    t.Sacado.Endereco.EMail = p.sEmail;

    t.ValorDocumento = p.vVlr_Liquido;
    t.DataDocumento = p.dDta_Emissao;
    t.DataProcessamento = p.dDta_Emissao;
    t.DataVencimento = p.dDta_Vencimento;
    t.NumeroDocumento = p.sNro_Docto + u'-' + QString::number(p.iParcela);
    t.NossoNumero = p.sNosso_Numero;

    t.DataAbatimento = QDate();
    EncargoTitulo abatimento;
    if (conta.vAbat_Ate > Currency() && conta.iDias_AbatAte > 0) {
        abatimento = fEncargoTitulo(conta.vAbat_Ate, conta.iUni_AbatAte, p.vVlr_Liquido);
        if (p.dDta_Vencimento.isValid())
            t.DataAbatimento = p.dDta_Vencimento.addDays(-conta.iDias_AbatAte);
    } else {
        abatimento = fEncargoTitulo(conta.vAbat_AteVenc, conta.iUni_AbatAteVenc, p.vVlr_Liquido);
    }
    t.ValorAbatimento = abatimento.vValor;
    t.UniValorAbatimento = abatimento.iUnidade;
    const EncargoTitulo desconto = fEncargoTitulo(conta.vDesc_AteVenc, conta.iUni_DescAteVenc, p.vVlr_Liquido);
    t.ValorDesconto = desconto.vValor;
    t.UniValorDesconto = desconto.iUnidade;
    const EncargoTitulo multa = fEncargoTitulo(conta.vMulta_AposVenc, conta.iUni_MultaAposVenc, p.vVlr_Liquido);
    t.ValorMulta = multa.vValor;
    t.UniValorMulta = multa.iUnidade;
    const EncargoTitulo juros = fEncargoTitulo(conta.vJuros_DiaAtraso, conta.iUni_JurosDiaAtraso, p.vVlr_Liquido);
    t.ValorMoraJuros = juros.vValor;
    t.UniValorMoraJuros = juros.iUnidade;

    t.DiasParaProtesto = qint16(conta.iDias_Protestar);
    t.DataProtesto = conta.iDias_Protestar > 0 && p.dDta_Vencimento.isValid()
                         ? p.dDta_Vencimento.addDays(conta.iDias_Protestar)
                         : QDate();
    t.SeuNumero = fSeuNumero(p.iID_Titulo, p.iParcela);
    t.AceiteDocumento = p.iAceite_Docto == 0 ? adSim : adNao;
    if (const auto especie = fEspecieDocumento(p.iID_EspecieDocumento))
        t.EspecieDocumento = *especie;
    t.EmissaoBoleto = p.iImpr_Boleto == 1 ? ebBancoEmite : ebClienteEmite;
    t.LocalPagamento = cfg.sLocal_Pgto;
    t.Instrucoes.clear();
    for (const QString& i : {cfg.sInstrucao1, cfg.sInstrucao2, cfg.sInstrucao3}) {
        if (!i.isEmpty())
            t.Instrucoes << i;
    }
}

QString fSeuNumero(int iID_Titulo, int iParcela)
{
    return QStringLiteral("Q%1-%2").arg(iID_Titulo).arg(iParcela);
}

std::optional<SeuNumeroLido> fLeSeuNumero(const QString& sSeuNumero)
{
    const QString s = sSeuNumero.trimmed();
    const qsizetype q = s.indexOf(u'Q');
    if (q < 0)
        return std::nullopt;
    const qsizetype traco = s.indexOf(u'-', q + 1);
    if (traco < 0)
        return std::nullopt;
    const auto inteiro = [](const QString& t, int& v) {
        if (t.isEmpty())
            return false;
        for (const QChar c : t) {
            if (!c.isDigit() || c.unicode() > 127)
                return false;
        }
        bool ok = false;
        v = t.toInt(&ok);
        return ok;
    };
    SeuNumeroLido l;
    if (!inteiro(s.mid(q + 1, traco - q - 1), l.iID_Titulo) || !inteiro(s.mid(traco + 1, 3), l.iParcela))
        return std::nullopt;
    return l;
}

namespace {

// The file's value ends with the account's own (compared without blanks).
// A value the bank's return does not carry (some layouts give no agency, or
// no account, of the beneficiary) is not compared.
bool confereCauda(const QString& sArquivo, const QString& sConta)
{
    const QString conta = sConta.trimmed();
    const QString arquivo = sArquivo.trimmed();
    return arquivo.isEmpty() || arquivo.right(conta.size()) == conta;
}

} // namespace

bool fContaConfereRetorno(const ContaRemessa& conta, const TbkTitulo& primeiro)
{
    const TbkContaBancaria& c = primeiro.Cedente.ContaBancaria;
    if (conta.sCod_Banco == QLatin1String("104")) {
        // The bank's returns carry the code without its digit.
        const QString codigo = primeiro.Cedente.CodigoCedente;
        return confereCauda(c.CodigoAgencia, conta.sAg_Codigo)
               && (confereCauda(codigo, conta.sCed_Codigo.trimmed() + conta.sCed_Digito.trimmed())
                   || confereCauda(codigo, conta.sCed_Codigo));
    }
    if (conta.sCod_Banco == QLatin1String("748"))
        return confereCauda(c.NumeroConta, conta.sCta_Numero);
    return confereCauda(c.CodigoAgencia, conta.sAg_Codigo) && confereCauda(c.NumeroConta, conta.sCta_Numero);
}

QString fMsgContaNaoConfere()
{
    return QStringLiteral("Conta bancária selecionada não confere com a conta do arquivo de retorno.");
}

ValoresRetorno fValoresRetorno(const TbkTitulo& t)
{
    ValoresRetorno v{t.ValorPago, t.ValorCreditado};
    if (v.vPago <= Currency() && v.vCredito > Currency())
        v.vPago = v.vCredito + t.ValorDespesaCobranca;
    if (v.vCredito <= Currency() && v.vPago > Currency())
        v.vCredito = v.vPago - t.ValorDespesaCobranca;
    return v;
}

Currency fMultaRetorno(const QString& sCod_Banco, const TbkTitulo& t)
{
    return sCod_Banco.trimmed() == QLatin1String("748") ? t.ValorOutrosCreditos : Currency();
}

bool LinhaRetorno::fLiquidacao() const
{
    return ocorrencia && ocorrencia->iTipo_Operacao == kOperacaoLiquidacao;
}

QString fComandoCatalogo(const QString& sCod_Banco, const QString& sCod_Comando)
{
    const QString banco = sCod_Banco.trimmed();
    const QString comando = sCod_Comando.trimmed();
    if (banco == QLatin1String("001"))
        return comando;
    if (banco == QLatin1String("104") && comando == QLatin1String("240"))
        return comando;
    return QString();
}

QString fComandoRetorno(const QString& sCod_Banco, TLayoutArquivo layout, const TbkTitulo& t)
{
    const QString banco = sCod_Banco.trimmed();
    if (banco == QLatin1String("001"))
        return t.Comando;
    if (banco == QLatin1String("104") && layout == laCNAB240)
        return QStringLiteral("240");
    return QString();
}

LeituraRetorno fLeTitulosRetorno(const TbkTituloList& titulos, const ContaRemessa& conta, const BuscaOcorrencia& busca,
                                 TLayoutArquivo layout)
{
    LeituraRetorno r;
    for (int i = 0; i < titulos.Count(); ++i) {
        const TbkTitulo& t = titulos[i];
        if (i == 0 && !fContaConfereRetorno(conta, t)) {
            r.sErro = fMsgContaNaoConfere();
            r.bContaErrada = true;
            return r;
        }
        LinhaRetorno l;
        l.parcela = fLeSeuNumero(t.SeuNumero);
        l.sCod_Carteira = t.Carteira;
        const QString nosso = t.NossoNumero.trimmed();
        if (!nosso.isEmpty()) {
            bool ok = false;
            const qint64 n = nosso.toLongLong(&ok);
            if (!ok) {
                r.sErro = QStringLiteral("O nosso número \"%1\" do título %2 do arquivo de retorno não é um número. O"
                                         " arquivo não foi processado; confira o arquivo com o banco.")
                              .arg(nosso)
                              .arg(i + 1);
                return r;
            }
            l.nNosso_Numero = n;
        }
        l.sNro_Docto = t.NumeroDocumento;
        l.sNome_Cliente = t.Sacado.Nome;
        l.sCNPJ = t.Sacado.NumeroCPFCGC;
        l.dDta_Vencimento = t.DataVencimento;
        l.dDta_Credito = t.DataCredito;
        l.vVlr_Liquido = t.ValorDocumento;
        l.vVlr_TxBancoBx = t.ValorDespesaCobranca;
        l.vVlr_JurosBx = t.ValorMoraJuros;
        l.vVlr_MultaBx = fMultaRetorno(conta.sCod_Banco, t);
        l.vVlr_DescontoBx = t.ValorDesconto;
        const ValoresRetorno valores = fValoresRetorno(t);
        l.vVlr_Pago = valores.vPago;
        l.vVlr_Credito = valores.vCredito;
        l.sCod_Comando = fComandoRetorno(conta.sCod_Banco, layout, t);
        l.sCod_Ocorrencia = t.OcorrenciaOriginal;
        if (busca)
            l.ocorrencia = busca(l.sCod_Comando, l.sCod_Ocorrencia);
        r.linhas << l;
    }
    return r;
}

QString fTextoOperacao(int iTipo_Operacao)
{
    switch (iTipo_Operacao) {
    case 1:
        return QStringLiteral("Entrada");
    case 2:
        return QStringLiteral("Liquidação");
    case 3:
        return QStringLiteral("Baixa");
    case 4:
        return QStringLiteral("Rejeitado");
    default:
        return QStringLiteral("Não Aplicável");
    }
}

QString fCodigoOcorrencia(const QString& sCod_Comando, const QString& sCod_Ocorrencia)
{
    const QString comando = sCod_Comando.trimmed();
    const QString ocorrencia = sCod_Ocorrencia.trimmed();
    return comando.isEmpty() ? ocorrencia : comando + u'/' + ocorrencia;
}

QString fTextoOcorrenciaRelatorio(int iTipo_Operacao, bool bCadastrada, const QString& sCod_Ocorrencia)
{
    const QString codigo = sCod_Ocorrencia.trimmed();
    if (!bCadastrada && !codigo.isEmpty())
        return QStringLiteral("Desconhecida: ") + codigo;
    return fTextoOperacao(iTipo_Operacao);
}

QString fAvisoOcorrenciasDesconhecidas(const QStringList& sCodigos)
{
    if (sCodigos.isEmpty())
        return QString();
    QStringList distintos;
    for (const QString& c : sCodigos)
        if (!distintos.contains(c))
            distintos << c;
    return QStringLiteral("Atenção: %1 título(s) com ocorrência não cadastrada para o banco (código(s) %2) não foram"
                          " baixados. Cadastre as ocorrências de retorno do banco e processe o arquivo de novo.")
        .arg(sCodigos.size())
        .arg(distintos.join(QStringLiteral(", ")));
}

QString fAvisoCreditosSemBaixa(const QStringList& sTitulos, const QList<Currency>& vCreditos, const Currency& vTotal)
{
    if (sTitulos.isEmpty())
        return QString();
    QStringList cada;
    for (int i = 0; i < sTitulos.size(); ++i)
        cada << sTitulos[i] + QStringLiteral(": ") + fTextoMoeda(i < vCreditos.size() ? vCreditos[i] : Currency());
    return QStringLiteral("Atenção: %1 crédito(s) do banco, somando %2, não baixaram nenhuma parcela (documento(s) %3):"
                          " a parcela já estava baixada ou cancelada, é cobrada em outra conta ou não é da empresa."
                          " Confira esses pagamentos com o banco e com o cliente.")
        .arg(sTitulos.size())
        .arg(fTextoMoeda(vTotal), cada.join(QStringLiteral("; ")));
}

QString fAvisoLiquidacoesSemValor(const QStringList& sTitulos)
{
    if (sTitulos.isEmpty())
        return QString();
    return QStringLiteral("Atenção: %1 liquidação(ões) sem o valor pago no arquivo do banco não baixaram a parcela"
                          " (documento(s) %2). Confira o valor com o banco e baixe cada parcela pela tela da parcela.")
        .arg(sTitulos.size())
        .arg(sTitulos.join(QStringLiteral(", ")));
}

} // namespace vemo::finance
