/*
 * Holds the rules of titles and their instalments as free functions that keep no state: each works
 * from its arguments and hands back a value, a command text or a refusal. One group turns
 * structures into the semicolon-separated commands that generate, settle and reverse instalments.
 * Another checks typed data and stops at the first failure, naming the field and the message. The
 * rest computes net values, days late with their minimum charges and row colours, and builds the
 * search lists. The filter builder reads those same lists by position, so a list and the index
 * chosen in it must come from the same tab.
 */
#include "UCta_ReceberRegras.h"

#include "UFinanceiroRegras.h"
#include "core/rules/UDatas.h"

namespace vemo::finance {

namespace {

// A missing value becomes an empty text, not "0", so its place in a command stays there but blank.
QString opcional(const std::optional<int>& v)
{
    return v ? QString::number(*v) : QString();
}

// A positive whole number typed in a field.
int inteiroDigitado(const QString& s)
{
    // Text that is empty, not a number or too large for an int gives 0. A negative number does
    // come through, which is why the callers test for <= 0 and not just for 0.
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// An invalid date gives an empty text, so the command keeps its field count.
QString fDataComando(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Rounds to cents before formatting, so the text has two decimals whatever precision the amount
// carried.
QString fValorComando(Currency v)
{
    return v.rounded(2).toFixed(2);
}

namespace {

// The order of the list is the command's format: fields are known only by position, so one added
// or dropped in the middle shifts all that follow. The letters are joined to the title's number
// with no separator (title 42 under "I1" starts "I142;"), and the last field is closed by a
// semicolon too.
QString comandoGeracao(const char* sLetras, const GeracaoParcelas& g, const std::optional<int>& iCarteira,
                       const std::optional<int>& iEspecie)
{
    const QStringList v = {QString::number(g.iID_Titulo),
                           fDataComando(g.dEmissao),
                           fValorComando(g.vTitulo),
                           QString::number(g.iParcelas),
                           QString::number(g.iDiasPrimeira),
                           g.sDiaFixo,
                           g.sIntervalo.trimmed(),
                           QString::number(g.iID_CtaBancaria),
                           opcional(iCarteira),
                           opcional(iEspecie),
                           QString::number(g.iCobr_DiaNaoUtil),
                           QString::number(g.iID_Usuario)};
    return QString::fromLatin1(sLetras) + v.join(u';') + u';';
}

} // namespace

QString fComandoI1(const GeracaoParcelas& g)
{
    return comandoGeracao("I1", g, g.iID_Carteira, g.iID_EspecieDocumento);
}

// Same layout as fComandoI1, with wallet and species left blank but still in place: account 5,
// non-working-day option 1 and user 9 end the command as "5;;;1;9;".
QString fComandoI0(const GeracaoParcelas& g)
{
    return comandoGeracao("I0", g, std::nullopt, std::nullopt);
}

// Settlement of one instalment; title 42, instalment 3 starts "B42;3;". The amounts go without a
// sign added here: the direction travels in the pair after the date, "0" and "-" for a payable,
// "1" and "+" for a receivable.
QString fComandoBaixa(const BaixaParcela& b)
{
    const QStringList v = {QString::number(b.iID_Titulo), QString::number(b.iParcela), QString::number(b.iID_CtaOperacao),
                           opcional(b.iID_Carteira),      opcional(b.iID_EspecieDocumento),
                           fValorComando(b.vLiquido),      fValorComando(b.vDescontoBx),
                           fValorComando(b.vOperacao),     fDataComando(b.dBaixa),
                           b.bPagar ? QStringLiteral("0") : QStringLiteral("1"),
                           b.bPagar ? QStringLiteral("-") : QStringLiteral("+"),
                           opcional(b.iID_Cheque),        QString::number(b.iID_Usuario)};
    return u'B' + v.join(u';') + u';';
}

// The sign is the opposite of the one fComandoBaixa sends for the same kind of title: "+" for a
// payable, "-" for a receivable. The field before it is "0" for both kinds. The two commands have
// different layouts, so a change in one cannot be copied by position to the other.
QString fComandoEstorno(int iID_Titulo, int iParcela, int iID_CtaOperacao, Currency vOperacao, const QDate& dBaixa,
                        std::optional<int> iID_Cheque, bool bPagar)
{
    const QStringList v = {QString::number(iID_Titulo), QString::number(iParcela), QString::number(iID_CtaOperacao),
                           fValorComando(vOperacao),     fDataComando(dBaixa),       QStringLiteral("0"),
                           bPagar ? QStringLiteral("+") : QStringLiteral("-"),     opcional(iID_Cheque)};
    return u'E' + v.join(u';') + u';';
}

// Fixing the due day makes sense only with something to repeat, so a single instalment does not
// offer it; the two functions below build on this test.
bool fFixarDiasOferecido(int iParcelas)
{
    return iParcelas > 1;
}

// The interval in days and the fixed day exclude each other. fValidaTitulo uses this same test, so
// an interval is demanded only when it counts.
bool fIntervaloHabilitado(int iParcelas, bool bFixarDias)
{
    return fFixarDiasOferecido(iParcelas) && !bFixarDias;
}

// "0" means the day is fixed and "1" that it is not. A tick left over from a larger count is
// ignored: 3 instalments ticked give "0", 1 instalment ticked gives "1".
QString fFlagDiaFixo(int iParcelas, bool bFixarDias)
{
    return fFixarDiasOferecido(iParcelas) && bFixarDias ? QStringLiteral("0") : QStringLiteral("1");
}

// Returns the first refusal found, or nothing when the title can be saved, so the order of the
// tests decides which message the user sees first. A test that relies on an earlier one, such as
// the interval on the instalment count, has to stay after it.
std::optional<RecusaCampo> fValidaTitulo(const TituloDigitado& t)
{
    // The messages are narrow literals with accents, hence the UTF-8 decoding; reading them as
    // Latin-1 would garble them.
    const auto recusa = [](CampoTitulo c, const char* m) { return RecusaCampo{c, QString::fromUtf8(m)}; };
    if (t.sNro_Docto.trimmed().isEmpty())
        return recusa(CampoTitulo::Nro_Docto, "É obrigatório o preenchimento do número do documento.");
    if (!t.dEmissao.isValid())
        return recusa(CampoTitulo::Dta_Emissao, "É obrigatório o preenchimento da data de emissão.");
    if (t.vTitulo <= Currency())
        return recusa(CampoTitulo::Vlr_Titulo, "É obrigatório o preenchimento do valor do documento.");
    // Both the number and the shown name are required: a number kept while its text was blanked is
    // refused. The chart account and the cost centre below follow the same rule, the latter for
    // payables only.
    if (t.iID_Pessoa <= 0 || t.sNomeCliente.trimmed().isEmpty())
        return t.bPagar ? recusa(CampoTitulo::Cliente, "É obrigatório o preenchimento do fornecedor.")
                        : recusa(CampoTitulo::Cliente, "É obrigatório o preenchimento do cliente.");
    if (t.iID_PlaConta <= 0 || t.sPlaConta.trimmed().isEmpty())
        return recusa(CampoTitulo::PlaConta, "É obrigatório o preenchimento do plano de conta.");
    if (t.bPagar && (t.iID_CtoCusto <= 0 || t.sCtoCusto.trimmed().isEmpty()))
        return recusa(CampoTitulo::CtoCusto, "É obrigatório o preenchimento do Centro de Custo.");
    const int parcelas = inteiroDigitado(t.sParcelas);
    if (parcelas <= 0)
        return recusa(CampoTitulo::Parcelas, "É obrigatório o preenchimento do número de parcelas.");
    if (inteiroDigitado(t.sDiasVencimento) <= 0)
        return recusa(CampoTitulo::DiasVencimento,
                      "É obrigatório o preenchimento do número de dias para o vencimento da 1ª parcela.");
    // Skipped for a single instalment or a fixed day, where the interval field may stay empty.
    if (fIntervaloHabilitado(parcelas, t.bFixarDias) && inteiroDigitado(t.sIntervalo) <= 0)
        return recusa(CampoTitulo::Intervalo,
                      "É obrigatório o preenchimento do número do intervalo de dias entre as parcelas.");
    // The account is demanded only while the title is not yet saved.
    if (!t.bSalvo && t.iID_CtaBancaria <= 0)
        return recusa(CampoTitulo::Conta, "É obrigatório o preenchimento da conta.");
    return std::nullopt;
}

// Interest, fine and administration fee add to the instalment and the discount takes away: 100,00
// + 2,20 + 2,00 + 1,00 - 5,00 = 100,20. Nothing is rounded or held at zero here, so a discount
// larger than the rest gives a negative net.
Currency fValorLiquido(Currency vParcela, Currency vJuros, Currency vMulta, Currency vTxAdm, Currency vDesconto)
{
    return vParcela + vJuros + vMulta + vTxAdm - vDesconto;
}

// A status other than 0 is measured up to the settlement date and gets only the days and the panel
// text. An open instalment is measured up to the settlement date typed, or the working date while
// there is none, and also gets the minimum interest and fine if it is late and the bank's rates
// are given.
Atraso fCalculaAtraso(int iStatus, const QDate& dVencimento, const QDate& dBaixa, const QDate& dTrabalho,
                      Currency vParcela, Currency vTxAdm, const std::optional<TaxasBanco>& taxas)
{
    Atraso a;
    if (!dVencimento.isValid())
        return a;
    // Days late up to the day paid: none on or before the first working day
    // from the due date on, else counted from the due date itself.
    const auto diasAtraso = [&dVencimento](const QDate& d) {
        // Due on Saturday the 10th, with Monday the 12th the first working day: paid on the 12th
        // gives 0, but paid on the 13th gives 3, not 1. Paid early, on the 8th, it gives -2, which
        // bVisivel later hides; an invalid date gives 0.
        if (!d.isValid() || d <= fAjustaDiaUtil(dVencimento, 1))
            return qMin(0, d.isValid() ? int(dVencimento.daysTo(d)) : 0);
        return int(dVencimento.daysTo(d));
    };
    if (iStatus != 0) {
        a.iDias = diasAtraso(dBaixa);
        a.sPainel = QStringLiteral("<- Pago com %1 %2").arg(a.iDias).arg(a.iDias < 2 ? QStringLiteral("Dia de Atraso")
                                                                                      : QStringLiteral("Dias de Atraso"));
    } else {
        const QDate base = dBaixa.isValid() ? dBaixa : dTrabalho;
        a.iDias = diasAtraso(base);
        a.sPainel = QStringLiteral("<- %1 %2").arg(a.iDias).arg(a.iDias < 2 ? QStringLiteral("Dia Atrasado")
                                                                            : QStringLiteral("Dias Atrasados"));
        if (a.iDias > 0 && taxas) {
            // The percentages apply to the instalment plus its administration fee, not to the net
            // value, so interest and fine already typed do not feed back into the minimums.
            const Currency principal = vParcela + vTxAdm;
            const Currency cem = Currency::fromInt(100);
            // One rounding, on the whole product: 110,00 x 0,5 % x 4 days = 2,20.
            a.vJuros = taxas->iUniJurosDia == 1 ? (taxas->pJurosDia * qint64(a.iDias)).rounded(2)
                                                : (principal * taxas->pJurosDia * qint64(a.iDias) / cem).rounded(2);
            // The fine is charged once, however many days late: 2 % on 110,00 is 2,20 after 1 day
            // or after 30. With unit 1 the amount itself is the fine.
            a.vMulta = taxas->iUniMulta == 1 ? taxas->pMulta.rounded(2) : (principal * taxas->pMulta / cem).rounded(2);
        }
    }
    a.bVisivel = a.iDias > 0;
    return a;
}

// The bank's fee and the discount count towards the net along with the amount received: 90,00 +
// 4,00 + 6,00 covers 100,00 exactly and is full. One cent less makes it partial, and
// fPerguntaBaixa then announces a new instalment for the difference.
bool fBaixaIntegral(Currency vOperacao, Currency vTxBancoBx, Currency vDescontoBx, Currency vLiquido)
{
    return vOperacao + vTxBancoBx + vDescontoBx >= vLiquido;
}

// Returns the first refusal, or nothing when the settlement may go ahead. The cheque comes first,
// so a settlement by cheque is stopped until the cheque's status leaves 0, whatever else is still
// to be filled in.
std::optional<RecusaBaixa> fValidaBaixa(const BaixaDigitada& b)
{
    const auto recusa = [](CampoBaixa c, const QString& m) { return RecusaBaixa{c, m}; };
    const QString minimo = QStringLiteral("Devido o atraso e com base nos parâmetros bancário, é obrigatório o"
                                          " preenchimento do valor mínimo de %1 que deverá ser cobrado %2.");
    if (b.bCheque && b.iStatusCheque == 0)
        return recusa(CampoBaixa::Cheque,
                      QStringLiteral("É obrigatório executar o processo de emissão do cheque antes de efetuar a baixa."));
    if (b.iID_CtaOperacao <= 0)
        return recusa(CampoBaixa::Conta, QStringLiteral("É obrigatório o preenchimento da conta da baixa."));
    // Both sides are rounded to cents, so a fraction the user cannot see never causes a refusal: a
    // typed 2,20 meets a minimum of 2,204. The fine below is compared in the same way.
    if (b.vJuros.rounded(2) < b.vJurosMinimo.rounded(2))
        return recusa(CampoBaixa::Juros, minimo.arg(QStringLiteral("juros de mora"), fTextoMoeda(b.vJurosMinimo)));
    if (b.vMulta.rounded(2) < b.vMultaMinima.rounded(2))
        return recusa(CampoBaixa::Multa, minimo.arg(QStringLiteral("multa"), fTextoMoeda(b.vMultaMinima)));
    if (b.vOperacao <= Currency())
        return recusa(CampoBaixa::ValorRecebido, b.bPagar ? QStringLiteral("É obrigatório o preenchimento do valor pago.")
                                                          : QStringLiteral("É obrigatório o preenchimento do valor recebido."));
    if (!b.dBaixa.isValid())
        return recusa(CampoBaixa::DataBaixa, QStringLiteral("É obrigatório o preenchimento da data da baixa."));
    // Same-day dates pass here and in the issue date test below. When the working date or the
    // issue date is not valid, its comparison is left out instead of refusing the settlement.
    if (b.dTrabalho.isValid() && b.dBaixa > b.dTrabalho)
        return recusa(CampoBaixa::DataBaixa, QStringLiteral("A data da baixa não pode ser maior que a data do sistema."));
    if (b.dEmissao.isValid() && b.dEmissao > b.dBaixa)
        return recusa(CampoBaixa::DataEmissao, QStringLiteral("A data da baixa não pode ser menor que a data de emissão."));
    return std::nullopt;
}

// Uses fBaixaIntegral, so the question put to the user follows the same full or partial decision
// as that rule.
QString fPerguntaBaixa(Currency vOperacao, Currency vTxBancoBx, Currency vDescontoBx, Currency vLiquido, bool bPagar)
{
    if (fBaixaIntegral(vOperacao, vTxBancoBx, vDescontoBx, vLiquido))
        return QStringLiteral("Deseja realmente efetuar a baixa dessa parcela?");
    return (bPagar ? QStringLiteral("O valor pago") : QStringLiteral("O valor recebido")) + QStringLiteral(" é inferior ao valor líquido da parcela. Para baixá-la será necessário gerar"
                          " uma nova parcela com a diferença. Deseja realmente efetuar a baixa e gerar uma nova parcela"
                          " com a diferença?");
}

// What the title still lacks: 1000,00 with 700,00 in instalments leaves 300,00. Instalments that
// already reach or exceed the title give zero, never a negative value.
Currency fValorParcelaNova(Currency vTitulo, Currency vSomaLiquidos)
{
    const Currency resto = vTitulo - vSomaLiquidos;
    return resto > Currency() ? resto : Currency();
}

// The status wins over the dates: 1 and 2 have their own colours even when overdue. Otherwise a
// due date before the working date is red, the same day is blue, and a later or invalid date keeps
// the default.
CorParcela fCorParcela(int iStatus, const QDate& dVencimento, const QDate& dTrabalho)
{
    if (iStatus == 1)
        return CorParcela::VerdeEscuro;
    if (iStatus == 2)
        return CorParcela::Marrom;
    if (!dVencimento.isValid() || !dTrabalho.isValid())
        return CorParcela::Padrao;
    return dVencimento < dTrabalho ? CorParcela::Vermelho
                                   : dVencimento == dTrabalho ? CorParcela::Azul : CorParcela::Padrao;
}

// The position in the list is what fFiltroTitulos receives as iTipoData, so reordering the items
// changes the field searched. Tab 1 puts the settlement date first and tab 2 adds the cheque's
// dates; bPagar changes only a caption.
QList<ItemLista> fItensTipoData(int iAba, bool bPagar)
{
    const ItemLista venc{QStringLiteral("Vencimento"), QStringLiteral("Dta_Vencimento")};
    const ItemLista emis{QStringLiteral("Emissão"), QStringLiteral("Dta_Emissao")};
    const ItemLista baixa{bPagar ? QStringLiteral("Pagamento") : QStringLiteral("Recebimento"), QStringLiteral("Dta_Baixa")};
    if (iAba == 1)
        return {baixa, venc, emis};
    if (iAba == 2)
        return {venc, emis, {QStringLiteral("Bom Para"), QStringLiteral("Dta_BomPara")},
                {QStringLiteral("Entrega"), QStringLiteral("Dta_Entrega")},
                {QStringLiteral("Compensação"), QStringLiteral("Dta_Baixa")}};
    return {venc, emis};
}

// Positions 0 to 2 are the same on all tabs, but later ones shift: position 3 is the receipt
// number on tab 0, the settled amount on tab 1 and the cheque amount on tab 2. An index kept
// across a change of tab may therefore point to another field.
QList<ItemLista> fItensTipoNumero(int iAba, bool bPagar)
{
    QList<ItemLista> l = {{QStringLiteral("Número Documento"), QStringLiteral("Nro_Docto")},
                          {QStringLiteral("Nosso Número"), QStringLiteral("Nosso_Numero")},
                          {QStringLiteral("Valor Documento"), QStringLiteral("Vlr_Liquido")}};
    if (iAba == 1)
        l.append({bPagar ? QStringLiteral("Valor Pago") : QStringLiteral("Valor Recebido"), QStringLiteral("Vlr_Operacao")});
    if (iAba == 2) {
        l.append({QStringLiteral("Valor Cheque"), QStringLiteral("Vlr_Operacao")});
        l.append({QStringLiteral("Número Cheque"), QStringLiteral("Nro_Cheque")});
    }
    l.append({QStringLiteral("Número Recibo"), QStringLiteral("ID_Recibo")});
    return l;
}

// On tab 2 the payables list has the issue date in second place and the receivables list does not,
// so their later positions differ by one.
QList<ItemLista> fItensOrdem(int iAba, bool bPagar)
{
    const ItemLista venc{QStringLiteral("Data Vencimento"), QStringLiteral("Dta_Vencimento")};
    const ItemLista emis{QStringLiteral("Data Emissão"), QStringLiteral("Dta_Emissao")};
    const ItemLista docto{QStringLiteral("Número Documento"), QStringLiteral("Nro_Docto")};
    const ItemLista nosso{QStringLiteral("Nosso Número"), QStringLiteral("Nosso_Numero")};
    const ItemLista valor{QStringLiteral("Valor Documento"), QStringLiteral("Vlr_Liquido")};
    const ItemLista recibo{QStringLiteral("Número Recibo"), QStringLiteral("ID_Recibo")};
    const ItemLista nome{bPagar ? QStringLiteral("Nome Fornecedor") : QStringLiteral("Nome Cliente"),
                         QStringLiteral("Nome_Pessoa")};
    if (iAba == 1)
        return {{QStringLiteral("Data Pagamento"), QStringLiteral("Dta_Baixa")}, venc, emis, docto, nosso, valor, recibo, nome};
    if (iAba == 2 && bPagar)
        return {venc, emis, {QStringLiteral("Data Bom Para"), QStringLiteral("Dta_BomPara")},
                {QStringLiteral("Data Entrega"), QStringLiteral("Dta_Entrega")}, docto, nosso, valor,
                {QStringLiteral("Valor Cheque"), QStringLiteral("Vlr_Operacao")}, recibo,
                {QStringLiteral("Número Cheque"), QStringLiteral("Nro_Cheque")}, nome};
    if (iAba == 2)
        return {venc, {QStringLiteral("Data Bom Para"), QStringLiteral("Dta_BomPara")},
                {QStringLiteral("Data Entrega"), QStringLiteral("Dta_Entrega")}, docto, nosso, valor,
                {QStringLiteral("Valor Cheque"), QStringLiteral("Vlr_Operacao")}, recibo,
                {QStringLiteral("Número Cheque"), QStringLiteral("Nro_Cheque")}, nome};
    return {venc, emis, docto, nosso, valor, recibo, nome};
}

QStringList fItensStatusCheque()
{
    return {QStringLiteral("Todos"), QStringLiteral("Emitidos"), QStringLiteral("Compensados")};
}

// Decided by the caption, not by the field, so the amount items must keep captions starting with
// "Valor". Position 3 is an amount on tabs 1 and 2 but not on tab 0, and a position outside the
// list gives false.
bool fTipoNumeroValor(int iAba, int iTipoNumero, bool bPagar)
{
    return fItensTipoNumero(iAba, bPagar).value(iTipoNumero).sTexto.startsWith(QStringLiteral("Valor"));
}

// Turns the search screen into named parameters. A calendar search needs only its day; a typed
// search needs at least one criterion among person, date range, number and, on tab 2, payee.
FiltroTitulos fFiltroTitulos(const PesquisaTitulos& p)
{
    FiltroTitulos f;
    f.iOpcao = p.iAba == 2 ? 2 : 0;
    // A reference into the result: on a refusal the parameters added so far remain in it, so sErro
    // has to be looked at before the filter is used.
    Params& r = f.filtro;
    const auto texto = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    r.add(QStringLiteral("ID_Empresa"), FieldType::Integer, p.iID_Empresa);
    const bool pagar = p.iTipo_Titulo == 0;
    r.add(QStringLiteral("Tipo_Titulo"), FieldType::Integer, p.iTipo_Titulo);
    r.add(QStringLiteral("Lista"), FieldType::Integer, p.iAba == 1 ? 1 : 0);
    if (p.iAba == 0)
        r.add(QStringLiteral("Canceladas"), FieldType::Boolean, p.bCancelados);
    if (p.iAba == 2)
        r.add(QStringLiteral("Status_Cheque"), FieldType::Integer, p.iStatusCheque);
    // Taken from the list of the same tab and kind of title as the index; an index outside the
    // list gives an empty field name.
    const QString campoData = fItensTipoData(p.iAba, pagar).value(p.iTipoData).sCampo;
    if (p.bCalendario) {
        r.add(QStringLiteral("Dta_Calendario"), FieldType::String, texto(p.dCalendario));
        r.add(QStringLiteral("Campo_Data"), FieldType::String, campoData);
        r.add(QStringLiteral("Atrasados"), FieldType::Boolean, p.iAba == 0 && p.bAtrasados);
    } else {
        bool algum = false;
        if (p.iID_Pessoa > 0) {
            r.add(QStringLiteral("ID_Pessoa"), FieldType::Integer, p.iID_Pessoa);
            algum = true;
        }
        // The range needs both ends, and equal dates are accepted. With just one end filled, the
        // branches below refuse and send the focus to the empty one.
        if (p.dInicio.isValid() && p.dFinal.isValid()) {
            if (p.dFinal < p.dInicio) {
                f.sErro = QStringLiteral("A data início do filtro não pode ser maior que a data final.");
                f.foco = FocoPesquisa::DataInicial;
                return f;
            }
            r.add(QStringLiteral("Dta_Inicio"), FieldType::String, texto(p.dInicio));
            r.add(QStringLiteral("Dta_Final"), FieldType::String, texto(p.dFinal));
            r.add(QStringLiteral("Campo_Data"), FieldType::String, campoData);
            algum = true;
        } else if (p.dInicio.isValid()) {
            f.sErro = QStringLiteral("É obrigatório o preenchimento da data final do filtro.");
            f.foco = FocoPesquisa::DataFinal;
            return f;
        } else if (p.dFinal.isValid()) {
            f.sErro = QStringLiteral("É obrigatório o preenchimento da data do início do filtro.");
            f.foco = FocoPesquisa::DataInicial;
            return f;
        }
        const QString inicial = p.sNroInicial.trimmed();
        const QString final = p.sNroFinal.trimmed();
        if (!inicial.isEmpty()) {
            if (!final.isEmpty()) {
                // Text that cannot be read as a number counts as zero, but only for this
                // comparison; the text typed is what goes into the filter.
                const Currency a = Currency::parse(inicial).value_or(Currency());
                const Currency b = Currency::parse(final).value_or(Currency());
                if (b < a) {
                    f.sErro = QStringLiteral("O %1 inicial não pode ser maior que o número final.")
                                  .arg(fItensTipoNumero(p.iAba, pagar).value(p.iTipoNumero).sTexto.toLower());
                    f.foco = FocoPesquisa::NumeroInicial;
                    return f;
                }
                r.add(QStringLiteral("Nro_Final"), FieldType::String, final);
            }
            // A start without an end is enough and goes without Nro_Final. An end typed alone is
            // not a criterion and does not set algum.
            r.add(QStringLiteral("Nro_Inicio"), FieldType::String, inicial);
            r.add(QStringLiteral("Campo_Numero"), FieldType::String,
                  fItensTipoNumero(p.iAba, pagar).value(p.iTipoNumero).sCampo);
            algum = true;
        }
        if (p.iAba == 2 && !p.sNominal.trimmed().isEmpty()) {
            r.add(QStringLiteral("Nominal"), FieldType::String, p.sNominal.trimmed());
            algum = true;
        }
        if (!algum) {
            f.sErro = QStringLiteral("Informe o que deseja pesquisar.");
            f.foco = FocoPesquisa::NumeroInicial;
            return f;
        }
    }
    if (!p.sOrdem.isEmpty())
        r.add(QStringLiteral("Ordem"), FieldType::String, p.sOrdem);
    return f;
}

// Keeps the order of first appearance: 7, 3, 7 gives 7, 3. Each number is looked up in the result
// so far, so the cost grows with the square of a long list.
QList<int> fTitulosDistintos(const QList<int>& Titulos)
{
    QList<int> r;
    for (const int t : Titulos) {
        if (!r.contains(t))
            r.append(t);
    }
    return r;
}

// All three are needed: the financial operation 3, an instalment still open (status 0) and the
// right to settle.
bool fChequeEditavel(int iID_OperFinanceira, int iStatus, bool bDireitoBaixa)
{
    return iID_OperFinanceira == 3 && iStatus == 0 && bDireitoBaixa;
}

} // namespace vemo::finance
